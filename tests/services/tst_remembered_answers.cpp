// The validators of repeated reads, against a scripted backend: the last answer's ETag goes out
// as If-None-Match, a 304 gives the remembered outcome without a body, a 200 with another ETag
// replaces it, a backend without validators is read as before, other requests never carry one,
// and the remembered answers are bounded and forgotten with the session.

#include <QTest>

#include "ServicesTestConfig.h"
#include "StubHttpServer.h"
#include "TestPlatform.h"
#include "runtime/Component.h"
#include "services/Call.h"
#include "services/RememberedAnswers.h"
#include "services/SessionToken.h"
#include "services/WebServicesUtility.h"

using namespace jardin;

namespace jardin {
struct Kid {
    QString name;
};
JARDIN_RECORD(Kid, name)
}  // namespace jardin

namespace {

using Kids = QList<Kid>;

class Caller : public Component {
  public:
    Routine callRoutine(WebRequest request, std::optional<CallResult<Kids>>* out) {
        *out = co_await call<Kids>(std::move(request));
    }
};

QByteArray envelopeOf(const QByteArray& names) {
    QByteArray data = "[";
    for (const QByteArray& name : names.split(',')) {
        if (data.size() > 1)
            data += ',';
        data += R"({"name":")" + name + R"("})";
    }
    return R"({"operations":[{"dataType":"Kids","errors":[],"data":)" + data + "]}]}";
}

WebRequest threadRead(int conversation = 2) {
    return WebServicesUtility::GetGetWebRequest(
        GameServices::openConversation,
        {{"CONVERSATIONID", QStringLiteral("conversationID=%1").arg(conversation)}});
}

}  // namespace

class RememberedAnswersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestPlatform> platform;
    std::unique_ptr<test::StubHttpServer> stub;
    // What the scripted backend holds: the names, and the validator it gives them ("" for none).
    QByteArray names = "Ana,Luis";
    QByteArray validator = "\"v1\"";

    CallResult<Kids> callNow(WebRequest request) {
        Caller caller;
        std::optional<CallResult<Kids>> result;
        caller.routines.start(caller.callRoutine(std::move(request), &result));
        if (!platform->waitFor([&] { return result.has_value(); }, 10000))
            qFatal("no answer");
        return std::move(*result);
    }
    std::optional<QByteArray> lastIfNoneMatch() const {
        return stub->requests.last().header("If-None-Match");
    }

  private slots:
    void init() {
        platform = std::make_unique<test::TestPlatform>();
        stub = std::make_unique<test::StubHttpServer>();
        QVERIFY(stub->listen());
        test::ServicesTestConfig::pointAt(stub->baseUrl());
        SessionToken::set("header.payload.signature");
        names = "Ana,Luis";
        validator = "\"v1\"";
        stub->setHandler([this](const test::StubHttpServer::Request& request) {
            if (!validator.isEmpty() && request.header("If-None-Match") == validator) {
                test::StubHttpServer::Reply unchanged(304);
                unchanged.headers.append({"ETag", validator});
                return unchanged;
            }
            test::StubHttpServer::Reply reply(200, envelopeOf(names));
            if (!validator.isEmpty())
                reply.headers.append({"ETag", validator});
            return reply;
        });
    }
    void cleanup() {
        stub.reset();
        SessionToken::clear();
        test::ServicesTestConfig::reset();
        platform.reset();
    }

    void unchangedAnswerIsTheRememberedOne() {
        const auto first = callNow(threadRead());
        QVERIFY(first.hasData());
        QVERIFY(!first.unchanged);
        QCOMPARE(lastIfNoneMatch(), std::nullopt);

        const auto second = callNow(threadRead());
        QCOMPARE(lastIfNoneMatch(), QByteArray("\"v1\""));
        QCOMPARE(second.response.httpStatus, 304);
        QVERIFY(second.response.body.isEmpty());
        QVERIFY(second.unchanged);
        QCOMPARE(second.outcome, CallOutcome::Data);
        QCOMPARE(second.data()->size(), 2);
        QCOMPARE(second.data()->at(1).name, QStringLiteral("Luis"));
        // The decoded list is the remembered one, shared, not decoded again.
        QVERIFY(second.data()->constData() == callNow(threadRead()).data()->constData());
    }

    void newValidatorReplacesTheRememberedAnswer() {
        callNow(threadRead());
        names = "Ana,Luis,Sofía";
        validator = "\"v2\"";
        const auto changed = callNow(threadRead());
        QCOMPARE(lastIfNoneMatch(), QByteArray("\"v1\""));
        QVERIFY(!changed.unchanged);
        QCOMPARE(changed.data()->size(), 3);

        const auto again = callNow(threadRead());
        QCOMPARE(lastIfNoneMatch(), QByteArray("\"v2\""));
        QVERIFY(again.unchanged);
        QCOMPARE(again.data()->at(2).name, QStringLiteral("Sofía"));
        QCOMPARE(RememberedAnswers::count(), 1);
    }

    void backendWithoutValidatorsIsReadAsBefore() {
        validator.clear();
        for (int i = 0; i < 3; ++i) {
            const auto result = callNow(threadRead());
            QCOMPARE(lastIfNoneMatch(), std::nullopt);
            QCOMPARE(result.response.httpStatus, 200);
            QVERIFY(!result.unchanged);
            QCOMPARE(result.data()->size(), 2);
        }
        QCOMPARE(RememberedAnswers::count(), 0);
    }

    // A validator the backend stops giving is forgotten with the answer it stood for.
    void answerWithoutValidatorForgetsTheLastOne() {
        callNow(threadRead());
        validator.clear();
        callNow(threadRead());
        QCOMPARE(RememberedAnswers::count(), 0);
        callNow(threadRead());
        QCOMPARE(lastIfNoneMatch(), std::nullopt);
    }

    void eachRequestHasItsOwnValidator() {
        callNow(threadRead(2));
        callNow(threadRead(3));
        QCOMPARE(lastIfNoneMatch(), std::nullopt);
        QCOMPARE(RememberedAnswers::count(), 2);
    }

    void onlyRepeatedReadsAskForValidators() {
        const QByteArray body = R"({"email":"a@b.c","password":"x"})";
        for (int i = 0; i < 2; ++i) {
            callNow(WebServicesUtility::GetPostWebRequest(GameServices::login, body, false));
            QCOMPARE(lastIfNoneMatch(), std::nullopt);
        }
        QCOMPARE(RememberedAnswers::count(), 0);
    }

    void signingOutOrInForgetsEverything_data() {
        QTest::addColumn<bool>("signIn");
        QTest::newRow("signed out") << false;
        QTest::newRow("another session") << true;
    }
    void signingOutOrInForgetsEverything() {
        QFETCH(bool, signIn);
        callNow(threadRead());
        QCOMPARE(RememberedAnswers::count(), 1);
        if (signIn)
            SessionToken::set("other.session.token");
        else
            SessionToken::clear();
        QCOMPARE(RememberedAnswers::count(), 0);
        QCOMPARE(RememberedAnswers::bytes(), 0);
        callNow(threadRead());
        QCOMPARE(lastIfNoneMatch(), std::nullopt);
    }

    void boundedInCountAndBytes() {
        const auto decoded = std::make_shared<int>(0);
        const auto keep = [&](int i, qint64 bytes) {
            RememberedAnswers::remember(QByteArray::number(i),
                                        {"\"t\"", typeid(int), decoded, bytes});
        };
        for (int i = 0; i < RememberedAnswers::kMaxCount + 10; ++i)
            keep(i, 10);
        QCOMPARE(RememberedAnswers::count(), RememberedAnswers::kMaxCount);
        QVERIFY(!RememberedAnswers::find("0", typeid(int)));  // the least recently used went
        QVERIFY(RememberedAnswers::find(QByteArray::number(RememberedAnswers::kMaxCount + 9),
                                        typeid(int)));

        RememberedAnswers::clear();
        keep(1, RememberedAnswers::kMaxAnswerBytes + 1);
        QCOMPARE(RememberedAnswers::count(), 0);
        for (int i = 0; i < 6; ++i)
            keep(i, RememberedAnswers::kMaxAnswerBytes);
        QVERIFY(RememberedAnswers::bytes() <= RememberedAnswers::kMaxBytes);
        QCOMPARE(RememberedAnswers::count(),
                 int(RememberedAnswers::kMaxBytes / RememberedAnswers::kMaxAnswerBytes));
        QVERIFY(!RememberedAnswers::find("5", typeid(double)));  // decoded as another type
        RememberedAnswers::clear();
    }
};

QTEST_GUILESS_MAIN(RememberedAnswersTest)
#include "tst_remembered_answers.moc"
