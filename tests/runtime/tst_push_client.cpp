/*
 * Asks the platform's push client for its token twice, renews it, then replaces the client object
 * and asks again. The token must be the same for both questions, change on renewal, and outlive
 * the client that renewed it. The questions are asked from routines, and the test runs the event
 * loop until their results are in.
 */
#include <QSignalSpy>
#include <QTest>

#include "TestPlatform.h"
#include "runtime/Component.h"
#include "runtime/Platform.h"

using namespace jardin;

class PushClientTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { platform = std::make_unique<test::TestPlatform>(); }
    void cleanup() { platform.reset(); }

    void tokenIsPerInstallationAndRenewable() {
        Component owner;
        std::optional<QString> first, second;
        int status = -1;
        bool done = false;
        auto routine = [&]() -> Routine {
            status = co_await Platform::instance().push().checkAndFixDependencies();
            first = co_await Platform::instance().push().getToken();
            second = co_await Platform::instance().push().getToken();
            done = true;
        };
        owner.routines.start(routine());
        QVERIFY(!done);  // answers arrive later, as a real client's would
        QVERIFY(platform->waitFor([&] { return done; }));
        QCOMPARE(status, 0);
        QVERIFY(first && first->size() >= 32);
        QCOMPARE(second, first);

        // The cast is unchecked, so the installed client must be a LocalPushClient, the type on
        // which renewToken() is called.
        auto& client = static_cast<LocalPushClient&>(Platform::instance().push());
        QSignalSpy renewed(&client, &PushClient::tokenReceived);
        client.renewToken();
        // Checked with no event loop in between, so renewToken() has to emit before it returns.
        QCOMPARE(renewed.size(), 1);
        const QString fresh = renewed.at(0).at(0).toString();
        QVERIFY(fresh != *first);

        // A new process of the same installation gets the renewed token.
        Platform::instance().setPushClient(std::make_unique<LocalPushClient>());
        std::optional<QString> again;
        auto reread = [&]() -> Routine { again = co_await Platform::instance().push().getToken(); };
        owner.routines.start(reread());
        // `again` stays empty until the new client answers, so has_value() doubles as the done
        // flag.
        QVERIFY(platform->waitFor([&] { return again.has_value(); }));
        QCOMPARE(*again, fresh);
    }

  private:
    std::unique_ptr<test::TestPlatform> platform;
};

QTEST_GUILESS_MAIN(PushClientTest)
#include "tst_push_client.moc"
