// The request task pattern when the backend refuses the session: one renewal for every request
// refused meanwhile, each sent again once with the new token; a request built before a renewal
// is sent again without another; a renewal that fails ends the session once.

#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "DemoBackend.h"
#include "TestPlatform.h"
#include "services/Call.h"
#include "services/SessionExpiry.h"
#include "services/SessionToken.h"
#include "services/WebClient.h"

using namespace jardin;

namespace {

const QString kFamily = QStringLiteral("familia.gomez@jardin.demo");

}  // namespace

class TestSessionExpiry : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestPlatform> platform;
    std::unique_ptr<test::DemoBackend> backend;
    int renewals = 0;

    // Renews by signing the same family in again on the server, or fails.
    void renewWith(bool succeeds) {
        SessionExpiry::setRenewal([this, succeeds]() -> Task<bool> {
            ++renewals;
            co_await seconds(0);  // answers later, as a login does
            co_return succeeds && backend->signIn(kFamily);
        });
    }
    static WebRequest calendar() {
        return WebServicesUtility::GetGetWebRequest(GameServices::calendar,
                                                    {{"MONTH", "month=3"}, {"YEAR", "year=2024"}});
    }
    // Sends the requests at once; the outcomes in order.
    QList<CallOutcome> sendAll(QList<WebRequest> requests) {
        QList<std::optional<CallOutcome>> outcomes(requests.size());
        Routines routines;
        for (qsizetype i = 0; i < requests.size(); ++i)
            routines.start([](WebRequest request, std::optional<CallOutcome>& out) -> Routine {
                out = (co_await call<nlohmann::json>(std::move(request))).outcome;
            }(requests[i], outcomes[i]));
        platform->waitFor([&] {
            platform->clock().advance(1);
            return std::all_of(outcomes.begin(), outcomes.end(),
                               [](const auto& outcome) { return outcome.has_value(); });
        });
        QList<CallOutcome> out;
        for (const auto& outcome : outcomes)
            out.append(outcome.value_or(CallOutcome::NoOperations));
        return out;
    }
    int accepted() const {
        int count = 0;
        for (const auto& request : backend->received("calendar"))
            count += request.user.empty() ? 0 : 1;
        return count;
    }

  private slots:
    void init() {
        platform = std::make_unique<test::TestPlatform>();
        backend = std::make_unique<test::DemoBackend>();
        QVERIFY(backend->start());
        QVERIFY(backend->signIn(kFamily));
        renewals = 0;
    }
    void cleanup() {
        SessionExpiry::setRenewal({});
        backend.reset();
        platform.reset();
    }

    void requestsRefusedTogetherShareOneRenewal() {
        renewWith(true);
        backend->server().revokeSessions();
        QSignalSpy expired(&SessionExpiry::instance(), &SessionExpiry::expired);
        const auto outcomes = sendAll({calendar(), calendar(), calendar()});
        QCOMPARE(outcomes, QList<CallOutcome>(3, CallOutcome::Data));
        QCOMPARE(renewals, 1);
        QCOMPARE(backend->received("calendar").size(), 6);
        QCOMPARE(accepted(), 3);
        QCOMPARE(expired.size(), 0);
    }

    // Built with the token a renewal has replaced since: sent again with the new one, no renewal.
    void aRequestBuiltBeforeARenewalIsSentAgainWithoutAnother() {
        renewWith(true);
        const WebRequest built = calendar();
        backend->server().revokeSessions();
        QVERIFY(backend->signIn(kFamily));
        QCOMPARE(sendAll({built}), QList<CallOutcome>{CallOutcome::Data});
        QCOMPARE(renewals, 0);
        QCOMPARE(backend->received("calendar").size(), 2);
        QCOMPARE(accepted(), 1);
    }

    // The renewed session refused too, or no renewal: failures, and the session ends once.
    void withoutARenewalTheRefusalIsTheOutcome_data() {
        QTest::addColumn<bool>("renews");
        QTest::addColumn<int>("sent");
        QTest::newRow("renewal fails") << false << 2;
        QTest::newRow("renewed session refused too") << true << 4;
    }
    void withoutARenewalTheRefusalIsTheOutcome() {
        QFETCH(bool, renews);
        QFETCH(int, sent);
        renewWith(renews);
        backend->server().revokeSessions();
        if (renews)
            backend->server().setFailure("calendar", 401);
        QSignalSpy expired(&SessionExpiry::instance(), &SessionExpiry::expired);
        const auto outcomes = sendAll({calendar(), calendar()});
        QCOMPARE(outcomes, QList<CallOutcome>(2, CallOutcome::HttpError));
        QCOMPARE(renewals, 1);
        QCOMPARE(backend->received("calendar").size(), sent);
        QTRY_VERIFY(expired.size() >= 1);
        if (!renews)
            QCOMPARE(expired.size(), 1);
    }

    // A session whose renewal failed is not renewed again when a later request of it is refused,
    // however late that refusal comes, and the expiry is told once.
    void aSessionWhoseRenewalFailedIsNotRenewedAgain() {
        renewWith(false);
        backend->server().revokeSessions();
        QSignalSpy expired(&SessionExpiry::instance(), &SessionExpiry::expired);
        QCOMPARE(sendAll({calendar()}), QList<CallOutcome>{CallOutcome::HttpError});
        QTRY_COMPARE(expired.size(), 1);
        QCOMPARE(sendAll({calendar()}), QList<CallOutcome>{CallOutcome::HttpError});
        QCOMPARE(renewals, 1);
        QCOMPARE(backend->received("calendar").size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(expired.size(), 1);
    }

    // Nobody signed in: a refusal is only a refusal.
    void withoutASessionNothingIsRenewed() {
        renewWith(true);
        SessionToken::clear();
        QSignalSpy expired(&SessionExpiry::instance(), &SessionExpiry::expired);
        QCOMPARE(sendAll({calendar()}), QList<CallOutcome>{CallOutcome::HttpError});
        QCOMPARE(renewals, 0);
        QCOMPARE(backend->received("calendar").size(), 1);
        QVERIFY(platform->waitFor([] { return !SessionExpiry::renewing(); }));
        QCOMPARE(expired.size(), 0);
    }
};

QTEST_MAIN(TestSessionExpiry)
#include "tst_session_expiry.moc"
