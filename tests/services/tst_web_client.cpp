// Over real loopback HTTP: what the builders' requests look like on the wire, the
// request task pattern's outcomes and logging, abandoning a request, a hostile backend (hung,
// dripping, endless or huge answers, redirects elsewhere), TLS with the standard validation and
// the pinned key, and the demo server as the backend.
#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "LogRecorder.h"

#include "ServicesTestConfig.h"
#include "StubHttpServer.h"
#include "TestCertificates.h"
#include "TestPlatform.h"
#include "runtime/Component.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "services/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"
#include "services/Call.h"
#include "services/GameServicesURLsManager.h"
#include "services/NetworkLimits.h"
#include "services/SessionToken.h"
#include "services/WebServicesUtility.h"
#ifdef JARDIN_HAS_DEMO_SERVER
#include "DemoBackend.h"
#endif

using namespace jardin;

namespace jardin {
struct Child {
    QString name;
    qint32 age = 0;
};
JARDIN_RECORD(Child, name, age)

struct Credentials {
    QString email;
    QString password;
};
JARDIN_RECORD(Credentials, email, password)

struct LoginAnswer {
    bool success = false;
    qint32 id = 0;
    QString jwt;
    QString message;
    QString role;
};
JARDIN_RECORD(LoginAnswer, success, id, jwt, message, role)

struct PushToken {
    QString FcmToken;
};
JARDIN_RECORD(PushToken, FcmToken)
}  // namespace jardin

namespace {

class Caller : public Component {
    Q_OBJECT
  public:
    QStringList trace;

    // `how`: call<T> or callUnread.
    template <typename T>
    Routine callRoutine(WebRequest request, std::optional<CallResult<T>>* out,
                        Task<CallResult<T>> (*how)(WebRequest) = &call<T>) {
        trace << "sent";
        auto result = co_await how(std::move(request));
        trace << "answered";
        *out = std::move(result);
    }
    Routine sendRoutine(WebRequest request, std::optional<WebResponse>* out) {
        trace << "sent";
        *out = co_await send(std::move(request));
        trace << "answered";
    }
};

QString freePortUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// What the client takes in at a time, and what a loopback connection may hold on the way past
// what the client took: the system grows the receiver's buffer to several MiB for a client that
// reads fast. A client that reads on to the end of a progress interval takes tens of MiB.
constexpr qint64 kOneRead = 64 * 1024;
constexpr qint64 kConnectionHolds = 16 << 20;

QByteArray envelope(const QByteArray& data, const QByteArray& errors = "[]") {
    return R"({"operations":[{"dataType":"T","errors":)" + errors + R"(,"data":)" + data + "}]}";
}

}  // namespace

class WebClientTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        platform = std::make_unique<test::TestPlatform>();
        stub = std::make_unique<test::StubHttpServer>();
        QVERIFY(stub->listen());
        test::ServicesTestConfig::pointAt(stub->baseUrl());
        SessionToken::set("header.payload.signature");
    }
    void cleanup() {
        stub.reset();
        SessionToken::clear();
        test::ServicesTestConfig::reset();
        QSslConfiguration::setDefaultConfiguration(defaultSsl);
        platform.reset();
    }
    void initTestCase() { defaultSsl = QSslConfiguration::defaultConfiguration(); }

    // --- on the wire ------------------------------------------------------------------------

    void getOnTheWire() {
        const auto response = perform(WebServicesUtility::GetGetWebRequest(
            GameServices::post,
            {{"DATE", "fromdate=638451936000000000"}, {"AMOUNT", "amount=10"}}));
        QCOMPARE(response.httpStatus, 200);
        QCOMPARE(stub->requests.size(), 1);
        const auto& r = stub->requests.first();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.target, QByteArray("/api/post?fromdate=638451936000000000&amount=10"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("Accept"), QByteArray("text/json"));
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer header.payload.signature"));
        const auto names = r.headerNames();
        QVERIFY(names.indexOf("Content-Type") < names.indexOf("Accept"));
        QVERIFY(names.indexOf("Accept") < names.indexOf("Authorization"));
        QVERIFY(r.body.isEmpty());
    }

    // Before login the token is empty: the header goes out as "Bearer " and nothing after it.
    void emptyBearerOnTheWire() {
        SessionToken::clear();
        perform(WebServicesUtility::GetGetWebRequest(GameServices::getFilters));
        QVERIFY2(stub->requests.first().raw.contains("\r\nAuthorization: Bearer \r\n"),
                 stub->requests.first().raw.constData());
    }

    void jsonPostOnTheWire() {
        const QString json = encodeJson(Credentials{QString::fromUtf8("ñandú@x"), "p w"}, true);
        perform(WebServicesUtility::GetPostWebRequest(GameServices::login, json, false));
        const auto& r = stub->requests.first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.target, QByteArray("/api/login"));
        QCOMPARE(r.body, json.toUtf8());
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("Accept"), QByteArray("text/json"));
        QVERIFY(!r.header("Authorization"));
    }

    void putAndDeleteOnTheWire() {
        perform(
            WebServicesUtility::GetPutWebRequest(GameServices::putInfoChild, "{\"a\":1}", true));
        perform(
            WebServicesUtility::GetDeleteWebRequest(GameServices::deletePost, {{"POSTID", "8"}}));
        QCOMPARE(stub->requests.size(), 2);
        QCOMPARE(stub->requests[0].method, QByteArray("PUT"));
        QCOMPARE(stub->requests[0].body, QByteArray("{\"a\":1}"));
        QCOMPARE(stub->requests[0].header("Authorization"),
                 QByteArray("Bearer header.payload.signature"));
        QCOMPARE(stub->requests[1].method, QByteArray("DELETE"));
        QCOMPARE(stub->requests[1].target, QByteArray("/api/post/delete?id=8"));
        QCOMPARE(stub->requests[1].header("Authorization"),
                 QByteArray("Bearer header.payload.signature"));
    }

    void urlEncodedFormOnTheWire() {
        WebForm form;
        form.addField("ConversationId", "12");
        form.addField("Message", QString::fromUtf8("¿Vienes? sí & no"));
        form.addField("CreationDate", "638451936000000000");
        perform(WebServicesUtility::GetFormPostWebRequest(GameServices::sendMessage, form));
        const auto& r = stub->requests.first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(r.body, form.urlEncoded());
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer header.payload.signature"));
    }

    void multipartFormOnTheWire() {
        const QByteArray bytes("\x00\x01\r\n--binary\xff", 13);
        WebForm form;
        form.addField("PostId", "31");
        form.addBinaryData("Multimedia.File", bytes, "7_5/3/24_9:07_4_45", "image/jpeg");
        form.addField("Multimedia.FileName", QString::fromUtf8("nombre ñ"));
        form.addBinaryData("Multimedia.Thumbnail", "jpeg", "thumbnail.jpg", "image/jpeg");
        perform(WebServicesUtility::GetFormPostWebRequest(GameServices::addMultimediaToPost, form));
        const auto& r = stub->requests.first();
        const QByteArray type = r.header("Content-Type").value_or("");
        QVERIFY2(type.startsWith("multipart/form-data; boundary="), type.constData());
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer header.payload.signature"));
        const auto parts = test::parseMultipart(r.body, type);
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0].header("Content-Disposition"), QByteArray("form-data; name=\"PostId\""));
        QCOMPARE(parts[0].body, QByteArray("31"));
        QCOMPARE(
            parts[1].header("Content-Disposition"),
            QByteArray("form-data; name=\"Multimedia.File\"; filename=\"7_5/3/24_9:07_4_45\""));
        QCOMPARE(parts[1].header("Content-Type"), QByteArray("image/jpeg"));
        QCOMPARE(parts[1].body, bytes);
        QCOMPARE(parts[2].body, QString::fromUtf8("nombre ñ").toUtf8());
        QVERIFY(!parts[2].header("Content-Type"));
        QCOMPARE(
            parts[3].header("Content-Disposition"),
            QByteArray("form-data; name=\"Multimedia.Thumbnail\"; filename=\"thumbnail.jpg\""));
    }

    // --- the request task pattern -----------------------------------------------------------

    void outcomes_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("logged");
        using O = CallOutcome;
        QTest::newRow("data") << 200 << envelope(R"({"name":"Ana","age":3})") << int(O::Data)
                              << QString();
        QTest::newRow("null data") << 200 << envelope("null") << int(O::NoData) << QString();
        QTest::newRow("absent data") << 200 << QByteArray(R"({"operations":[{"errors":[]}]})")
                                     << int(O::NoData) << QString();
        QTest::newRow("empty operations")
            << 200 << QByteArray(R"({"operations":[]})") << int(O::NoOperations) << QString();
        QTest::newRow("no operations")
            << 200 << QByteArray(R"({"result":1})") << int(O::NoOperations) << QString();
        QTest::newRow("envelope errors")
            << 200 << envelope(R"({"name":"x"})", R"([{"message":"Sin permiso","id":4}])")
            << int(O::EnvelopeErrors) << "Error: Sin permiso";
        QTest::newRow("empty first error")
            << 200 << envelope(R"({"name":"x"})", R"([{"message":""},{"message":"second"}])")
            << int(O::Data) << QString();
        QTest::newRow("not json") << 200 << QByteArray("<html>proxy</html>") << int(O::NoOperations)
                                  << "could not decode the answer of getFilters";
        QTest::newRow("wrong type") << 200 << envelope(R"({"name":5})") << int(O::NoOperations)
                                    << "could not decode the answer of getFilters";
        QTest::newRow("empty body")
            << 200 << QByteArray() << int(O::NoOperations) << "could not decode";
        QTest::newRow("server error")
            << 500 << envelope(R"({"name":"x"})") << int(O::HttpError) << "Internal Server Error";
        QTest::newRow("not found") << 404 << QByteArray("nope") << int(O::HttpError) << "Not Found";
        QTest::newRow("bad request with errors")
            << 400 << envelope("null", R"([{"message":"mal"}])") << int(O::HttpError)
            << "Bad Request";
    }
    void outcomes() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, outcome);
        QFETCH(QString, logged);
        stub->setReply(status, body);
        test::LogRecorder log;
        const auto result =
            callNow<Child>(WebServicesUtility::GetGetWebRequest(GameServices::getFilters));
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.response.httpStatus, status);
        QCOMPARE(result.response.body, body);
        if (logged.isEmpty())
            QVERIFY2(log.lines().isEmpty(), qPrintable(log.all()));
        else
            QVERIFY2(log.contains(logged), qPrintable(log.all()));
        // HTTP failures are not decoded, envelope errors do not reach the data.
        if (result.outcome == CallOutcome::HttpError) {
            QVERIFY(!result.envelope);
            QVERIFY(!log.contains("Error: "));
            QVERIFY(result.response.isHttpError());
            QVERIFY(!result.response.isNetworkError());
        }
        if (result.outcome == CallOutcome::Data) {
            QVERIFY(result.data());
            QVERIFY(!result.data()->name.isEmpty());
        } else {
            QVERIFY(!result.data());
        }
        QCOMPARE(result.undecodable, logged.startsWith("could not decode"));
        QCOMPARE(result.answered(),
                 result.outcome == CallOutcome::Data || result.outcome == CallOutcome::NoData);
    }

    // An operation whose answer is not read succeeded when the answer is the envelope with an
    // operation and no error, whatever its data; anything else is a failure.
    void unreadAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("record") << 200 << envelope(R"({"name":"Ana"})") << true;
        QTest::newRow("flag") << 200 << envelope("true") << true;
        QTest::newRow("false flag") << 200 << envelope("false") << true;
        QTest::newRow("list of numbers") << 200 << envelope("[1,2,3]") << true;
        QTest::newRow("null data") << 200 << envelope("null") << true;
        QTest::newRow("absent data")
            << 200 << QByteArray(R"({"operations":[{"errors":[]}]})") << true;
        QTest::newRow("empty operations") << 200 << QByteArray(R"({"operations":[]})") << false;
        QTest::newRow("no operations") << 200 << QByteArray(R"({"result":1})") << false;
        QTest::newRow("operations not a list")
            << 200 << QByteArray(R"({"operations":{"data":true}})") << false;
        QTest::newRow("not json") << 200 << QByteArray("<html>proxy</html>") << false;
        QTest::newRow("cut json") << 200 << QByteArray(R"({"operations":[{"errors":[)") << false;
        QTest::newRow("empty body") << 200 << QByteArray() << false;
        QTest::newRow("envelope errors")
            << 200 << envelope("true", R"([{"message":"Sin permiso","id":4}])") << false;
        QTest::newRow("server error") << 500 << envelope("true") << false;
        QTest::newRow("not found") << 404 << envelope("true") << false;
    }
    void unreadAnswers() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeded);
        stub->setReply(status, body);
        const auto result =
            callNow<UnreadAnswer>(WebServicesUtility::GetDeleteWebRequest(
                                      GameServices::deleteMessage, {{"CONVERSATIONID", "42"}}),
                                  &callUnread);
        QCOMPARE(result.answered(), succeeded);
    }

    void scalarData() {
        stub->setReply(200, envelope("true"));
        auto flag = callNow<bool>(WebServicesUtility::GetGetWebRequest(GameServices::getFilters));
        QCOMPARE(flag.outcome, CallOutcome::Data);
        QCOMPARE(*flag.data(), true);
        stub->setReply(200, envelope("57"));
        auto number =
            callNow<qint32>(WebServicesUtility::GetGetWebRequest(GameServices::getFilters));
        QCOMPARE(*number.data(), 57);
    }

    void transportError() {
        test::ServicesTestConfig::pointAt(freePortUrl());
        test::LogRecorder log;
        const auto result =
            callNow<Child>(WebServicesUtility::GetGetWebRequest(GameServices::getFilters));
        QCOMPARE(result.outcome, CallOutcome::TransportError);
        QVERIFY(result.response.isNetworkError());
        QVERIFY(!result.response.isHttpError());
        QCOMPARE(result.response.error, QNetworkReply::ConnectionRefusedError);
        QCOMPARE(result.response.httpStatus, 0);
        QVERIFY(!result.envelope);
        QVERIFY(!result.response.errorString.isEmpty());
        QCOMPARE(log.lines(), QStringList{result.response.errorString});
    }

    void nameResolutionError() {
        test::ServicesTestConfig::pointAt("http://nonexistent.invalid");
        const auto result =
            callNow<Child>(WebServicesUtility::GetGetWebRequest(GameServices::getFilters));
        QCOMPARE(result.outcome, CallOutcome::TransportError);
        QVERIFY(result.response.isNetworkError());
    }

    void loginBodiesStayOutOfTheLog() {
        stub->setReply(200, R"({"operations":[{"data":{"jwt":"secret.jwt.value",)");
        test::LogRecorder log;
        const auto result = callNow<LoginAnswer>(
            WebServicesUtility::GetPostWebRequest(GameServices::login, "{}", false));
        QCOMPARE(result.outcome, CallOutcome::NoOperations);
        QVERIFY(result.undecodable);
        QCOMPARE(log.lines(), QStringList{"could not decode the answer of login"});
    }

    // A broken answer is logged as broken, without the piece of the record it was reading.
    void undecodableBodiesStayOutOfTheLog() {
        stub->setReply(200, "{\"operations\":[{\"data\":{\"name\":\"Asma bronquial, usa inhalador");
        test::LogRecorder log;
        const auto result =
            callNow<Child>(WebServicesUtility::GetGetWebRequest(GameServices::getFilters));
        QCOMPARE(result.outcome, CallOutcome::NoOperations);
        QVERIFY(log.contains("could not decode the answer of getFilters"));
        QVERIFY(log.contains("parse error"));
        QVERIFY2(!log.contains("Asma") && !log.contains("inhalador"), qPrintable(log.all()));
    }

    // A backend that never answers, or drips its answer, ends as a network failure at the
    // time-out (the setting, or the request's own).
    void hungBackendTimesOut_data() {
        QTest::addColumn<int>("dripMs");
        QTest::addColumn<bool>("ownTimeout");
        QTest::newRow("never answers") << 0 << false;
        QTest::newRow("one byte a second") << 1000 << false;
        QTest::newRow("the request's own time-out") << 0 << true;
    }
    void hungBackendTimesOut() {
        QFETCH(int, dripMs);
        QFETCH(bool, ownTimeout);
        test::StubHttpServer::Reply reply(200, envelope(R"({"name":"slow"})"));
        reply.hold = dripMs == 0;
        reply.dripMs = dripMs;
        stub->setReply(reply);
        Platform::instance().settings().setValue(NetworkLimits::kTimeoutKey,
                                                 ownTimeout ? 60000 : 300);
        WebRequest request = WebServicesUtility::GetGetWebRequest(GameServices::getFilters);
        if (ownTimeout)
            request.timeoutMs = 300;
        test::LogRecorder log;
        QElapsedTimer clock;
        clock.start();
        const auto result = callNow<Child>(request);
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(result.outcome, CallOutcome::TransportError);
        QVERIFY(result.response.timedOut);
        QCOMPARE(result.response.error, QNetworkReply::TimeoutError);
        QVERIFY(log.contains("no answer within 300 ms"));
    }

    // An upload on a slow uplink takes longer than the time-out in all and still goes up: it
    // ends only when no byte moved for the time-out. An upload with a time-out of its own keeps
    // it for the whole request.
    void uploadsEndOnAStallNotAfterAFixedTotal_data() {
        QTest::addColumn<qint64>("pace");  // bytes the backend takes every 100 ms; 0: none
        QTest::addColumn<bool>("ownTimeout");
        QTest::addColumn<QString>("failure");  // logged; empty: the upload goes up
        QTest::newRow("slow uplink") << qint64(2 << 20) << false << QString();
        QTest::newRow("stalled uplink") << qint64(0) << false << "no byte moved for 1000 ms";
        QTest::newRow("its own time-out") << qint64(2 << 20) << true << "no answer within 1000 ms";
    }
    void uploadsEndOnAStallNotAfterAFixedTotal() {
        QFETCH(qint64, pace);
        QFETCH(bool, ownTimeout);
        QFETCH(QString, failure);
        constexpr qint64 kVideoBytes = 32 << 20;  // 1.6 s at the slow pace
        stub->setReadPace(pace, 100);
        stub->setReply(200, envelope(R"({"messages":[]})"));
        Platform::instance().settings().setValue(NetworkLimits::kTimeoutKey, 1000);
        WebForm form;
        form.addField("PostId", "7");
        form.addBinaryData("Multimedia.File", QByteArray(kVideoBytes, 'v'), "clip.mp4",
                           "video/mp4");
        WebRequest request =
            WebServicesUtility::GetFormPostWebRequest(GameServices::addMultimediaToPost, form);
        if (ownTimeout)
            request.timeoutMs = 1000;
        QVERIFY(NetworkLimits::endsOnStall(request) == !ownTimeout);
        test::LogRecorder log;
        const auto result = callNow<nlohmann::json>(request);
        if (failure.isEmpty()) {
            QCOMPARE(result.outcome, CallOutcome::Data);
            QCOMPARE(stub->requests.size(), 1);
            QVERIFY(stub->requests.first().body.size() > kVideoBytes);
            return;
        }
        QCOMPARE(result.outcome, CallOutcome::TransportError);
        QVERIFY(result.response.timedOut);
        QVERIFY2(log.contains(failure), qPrintable(log.lines().join('\n')));
        QVERIFY(stub->requests.isEmpty());
    }

    // A stopped routine aborts its request: abandoned hung requests do not take the host's
    // connections, and the host is reached again once it answers.
    void stoppedRequestsAreAborted() {
        stub->setReply(test::StubHttpServer::Reply(200, {}, {}, true));
        Caller caller;
        std::optional<CallResult<Child>> results[8];
        for (auto& result : results)
            caller.routines.start(caller.callRoutine<Child>(
                WebServicesUtility::GetGetWebRequest(GameServices::getFilters), &result));
        QVERIFY(platform->waitFor([&] { return stub->heldCount() == 6; }));
        caller.routines.stopAll();
        QCOMPARE(caller.routines.count(), 0);
        QVERIFY(platform->waitFor([] { return WebClient::inFlight() == 0; }, 2000));
        QVERIFY(platform->waitFor([&] { return stub->heldCount() == 0; }, 2000));
        QCOMPARE(caller.trace.count("answered"), 0);

        stub->setReply(200, envelope(R"({"name":"back"})"));
        Platform::instance().settings().setValue(NetworkLimits::kTimeoutKey, 5000);
        QStringList names;
        for (int i = 0; i < 7; ++i) {
            const auto result =
                callNow<Child>(WebServicesUtility::GetGetWebRequest(GameServices::getFilters));
            names << (result.data() ? result.data()->name : QString());
        }
        QCOMPARE(names, QStringList(7, "back"));
        QCOMPARE(caller.trace.count("answered"), 0);
    }

    void componentDestroyedWhileWaiting() {
        stub->setReply(test::StubHttpServer::Reply(200, {}, {}, true));
        std::optional<WebResponse> response;
        auto caller = std::make_unique<Caller>();
        caller->routines.start(caller->sendRoutine(
            WebServicesUtility::GetGetWebRequest(GameServices::getFilters), &response));
        QVERIFY(platform->waitFor([&] { return stub->heldCount() == 1; }));
        caller.reset();
        QVERIFY(platform->waitFor([] { return WebClient::inFlight() == 0; }, 2000));
        QVERIFY(platform->waitFor([&] { return stub->heldCount() == 0; }, 2000));
        QVERIFY(!response);
    }

    // Over the limit the request fails as a network failure, logged, the moment the body passes
    // the limit (inflated, when compressed) or at the headers when its length is announced: the
    // client takes in at most one read past the limit.
    void answerOverTheSizeLimit_data() {
        QTest::addColumn<bool>("media");
        QTest::addColumn<QString>("answer");
        for (const bool media : {false, true}) {
            const char* what = media ? "media" : "operation";
            for (const char* answer : {"endless chunks", "chunks beside a small length",
                                       "length over the limit", "length one byte over the limit",
                                       "endless gzip bomb", "gzip bomb of a small length"})
                QTest::addRow("%s, %s", what, answer) << media << QString::fromLatin1(answer);
        }
    }
    void answerOverTheSizeLimit() {
        QFETCH(bool, media);
        QFETCH(QString, answer);
        const qint64 limit = media ? 2 << 20 : 1 << 20;
        auto& settings = Platform::instance().settings();
        settings.setValue(NetworkLimits::kMaxResponseKey, 1 << 20);
        settings.setValue(NetworkLimits::kMaxMediaKey, 2 << 20);
        test::StubHttpServer::Reply reply(200, "0123456789");
        if (answer == "endless chunks") {
            reply.endless = true;
        } else if (answer == "chunks beside a small length") {
            reply.endless = true;
            reply.announcedLength = 100;
        } else if (answer == "length over the limit") {
            reply.size = qint64(1) << 40;
        } else if (answer == "length one byte over the limit") {
            reply.size = limit + 1;
        } else {
            reply = test::StubHttpServer::gzipBomb(answer == "endless gzip bomb" ? 0 : 64 << 10);
        }
        stub->setReply(reply);
        test::LogRecorder log;
        const WebRequest request =
            media ? WebRequest::get(stub->baseUrl() + "/media/huge.jpg")
                  : WebServicesUtility::GetGetWebRequest(GameServices::getFilters);
        const WebResponse response = perform(request);
        QVERIFY(response.isNetworkError());
        QVERIFY(response.tooLarge);
        QVERIFY(response.body.isEmpty());
        QVERIFY2(stub->bodyBytesWritten() <= limit + kConnectionHolds,
                 qPrintable(QString::number(stub->bodyBytesWritten())));
        if (answer.startsWith("length"))
            QCOMPARE(response.bodyBytesTaken, 0);
        else
            QVERIFY2(response.bodyBytesTaken > limit && response.bodyBytesTaken <= limit + kOneRead,
                     qPrintable(QString::number(response.bodyBytesTaken)));
        const auto result = callNow<Child>(request);
        QCOMPARE(result.outcome, CallOutcome::TransportError);
        QVERIFY2(log.contains(QStringLiteral("is larger than %1 bytes").arg(limit)),
                 qPrintable(log.all()));
    }

    // An answer of the limit's size arrives whole, however it travels, and its buffer is not
    // grown past the limit.
    void answerOfTheLimitsSize_data() {
        QTest::addColumn<bool>("media");
        QTest::addColumn<QString>("travel");
        for (const bool media : {false, true})
            for (const char* travel : {"length", "chunks", "gzip"})
                QTest::addRow("%s, %s", media ? "media" : "operation", travel)
                    << media << QString::fromLatin1(travel);
    }
    void answerOfTheLimitsSize() {
        QFETCH(bool, media);
        QFETCH(QString, travel);
        const qint64 limit = media ? 2 << 20 : 1 << 20;
        auto& settings = Platform::instance().settings();
        settings.setValue(NetworkLimits::kMaxResponseKey, 1 << 20);
        settings.setValue(NetworkLimits::kMaxMediaKey, 2 << 20);
        QByteArray expected;
        for (qint64 i = 0; expected.size() < limit; ++i)
            expected += QByteArray::number(i) + ',';
        expected.truncate(limit);
        test::StubHttpServer::Reply reply(200, expected);
        if (travel == "chunks") {
            reply.chunked = true;
            reply.size = limit;
        } else if (travel == "gzip") {
            reply.body = test::StubHttpServer::gzip(expected);
            reply.headers.push_back({"Content-Encoding", "gzip"});
        }
        stub->setReply(reply);
        const WebResponse response =
            perform(media ? WebRequest::get(stub->baseUrl() + "/media/just.jpg")
                          : WebServicesUtility::GetGetWebRequest(GameServices::getFilters));
        QVERIFY2(!response.failed(), qPrintable(response.errorString));
        QVERIFY(response.body == expected);
        QVERIFY2(response.body.capacity() <= limit,
                 qPrintable(QString::number(response.body.capacity())));
        QCOMPARE(stub->requests.first().header("Accept-Encoding"), QByteArray("gzip, deflate"));
    }

    // A compressed answer the client did not ask for, or that does not inflate, is a network
    // failure, not a body to read.
    void undecodableAnswers_data() {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("brotli, not asked for") << QByteArray("br") << QByteArray("\x1b\x03");
        QTest::newRow("gzip that is not") << QByteArray("gzip") << QByteArray("not gzip at all");
        QTest::newRow("gzip cut short")
            << QByteArray("gzip") << test::StubHttpServer::gzip(QByteArray(4096, 'a')).chopped(8);
    }
    void undecodableAnswers() {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, body);
        test::StubHttpServer::Reply reply(200, body);
        reply.headers.push_back({"Content-Encoding", encoding});
        stub->setReply(reply);
        test::LogRecorder log;
        const auto result =
            callNow<Child>(WebServicesUtility::GetGetWebRequest(GameServices::getFilters));
        QCOMPARE(result.outcome, CallOutcome::TransportError);
        QVERIFY(!result.response.tooLarge);
        QVERIFY2(log.contains(QStringLiteral("could not be decoded")), qPrintable(log.all()));
    }

    // Compressed as zlib or raw deflate streams, as servers send "deflate" both ways.
    void deflateAnswers() {
        const QByteArray text = envelope(R"({"name":"Lucía","age":4})");
        const QByteArray zlib = qCompress(text).mid(4);
        for (const QByteArray& body : {zlib, zlib.mid(2).chopped(4)}) {
            test::StubHttpServer::Reply reply(200, body);
            reply.headers.push_back({"Content-Encoding", "deflate"});
            stub->setReply(reply);
            const auto result =
                callNow<Child>(WebServicesUtility::GetGetWebRequest(GameServices::getFilters));
            QCOMPARE(result.outcome, CallOutcome::Data);
            QCOMPARE(result.data()->name, QString::fromUtf8("Lucía"));
        }
    }

    // Redirects are followed within the origin only; credentials never leave it.
    void redirects_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("307 within the origin") << 307 << true;
        QTest::newRow("302 within the origin") << 302 << true;
        QTest::newRow("307 to another origin") << 307 << false;
        QTest::newRow("308 to another origin") << 308 << false;
        QTest::newRow("302 to another origin") << 302 << false;
    }
    void redirects() {
        QFETCH(int, status);
        QFETCH(bool, sameOrigin);
        test::StubHttpServer elsewhere;
        QVERIFY(elsewhere.listen());
        elsewhere.setReply(200, envelope(R"({"email":"x","password":"y"})"));
        const QString target = (sameOrigin ? stub->baseUrl() : elsewhere.baseUrl()) + "/moved";
        stub->setHandler([&](const test::StubHttpServer::Request& r) {
            if (r.target == "/moved")
                return test::StubHttpServer::Reply(200,
                                                   envelope(R"({"email":"x","password":"y"})"));
            return test::StubHttpServer::redirect(status, target);
        });
        const QString json = encodeJson(Credentials{"familia@x", "secreta"});
        WebRequest request =
            WebServicesUtility::GetPostWebRequest(GameServices::login, json, false);
        request.headers.push_back({"Authorization", "Bearer header.payload.signature"});
        test::LogRecorder log;
        const auto result = callNow<Credentials>(request);
        if (sameOrigin) {
            QCOMPARE(result.outcome, CallOutcome::Data);
            QCOMPARE(stub->requests.size(), 2);
            QCOMPARE(stub->requests[1].target, QByteArray("/moved"));
        } else {
            QCOMPARE(result.outcome, CallOutcome::TransportError);
            QVERIFY(result.response.redirectRefused);
            QVERIFY(log.contains("refused a redirect to another origin"));
        }
        QVERIFY(elsewhere.requests.isEmpty());
        QVERIFY(!log.contains("secreta"));
        QVERIFY(!log.contains("header.payload.signature"));
    }

    void severalTasksWaitAtOnce() {
        stub->setHandler([](const test::StubHttpServer::Request& r) {
            const QByteArray id = r.target.mid(r.target.indexOf("id=") + 3);
            return test::StubHttpServer::Reply{200, envelope(R"({"name":")" + id + R"("})")};
        });
        Caller caller;
        std::optional<CallResult<Child>> a, b, c;
        caller.routines.start(caller.callRoutine<Child>(
            WebServicesUtility::GetGetWebRequest(GameServices::parent, {{"PARENTID", "1"}}), &a));
        caller.routines.start(caller.callRoutine<Child>(
            WebServicesUtility::GetGetWebRequest(GameServices::parent, {{"PARENTID", "2"}}), &b));
        caller.routines.start(caller.callRoutine<Child>(
            WebServicesUtility::GetGetWebRequest(GameServices::parent, {{"PARENTID", "3"}}), &c));
        QCOMPARE(caller.routines.count(), 3);
        QVERIFY(platform->waitFor([&] { return a && b && c; }));
        QCOMPARE(a->data()->name, QString("1"));
        QCOMPARE(b->data()->name, QString("2"));
        QCOMPARE(c->data()->name, QString("3"));
        QCOMPARE(caller.routines.count(), 0);
    }

    void plainDownload() {
        stub->setReply({200, "\x89PNG-bytes", "image/png"});
        const auto response = perform(WebRequest::get(stub->baseUrl() + "/media/p.png"));
        QCOMPARE(response.body, QByteArray("\x89PNG-bytes"));
        QCOMPARE(stub->requests.first().target, QByteArray("/media/p.png"));
        QVERIFY(!stub->requests.first().header("Authorization"));
        QVERIFY(!stub->requests.first().header("Accept"));
    }

    // --- TLS ----------------------------------------------------------------------------------

#ifdef JARDIN_HAS_DEMO_SERVER
    void tlsStandardValidationAndPinnedKey() {
        QTemporaryDir dir;
        test::TestCertificate cert, other;
        QVERIFY(test::writeTestCertificate(dir.path(), "server", "IP:127.0.0.1,DNS:localhost",
                                           false, cert));
        QVERIFY(test::writeTestCertificate(dir.path(), "other", "IP:127.0.0.1", false, other));
        test::DemoBackend::Options options;
        options.certFile = cert.certPath.toStdString();
        options.keyFile = cert.keyPath.toStdString();
        test::DemoBackend backend(options);
        QVERIFY(backend.start());
        QVERIFY(backend.baseUrl().startsWith("https://127.0.0.1:"));
        const auto login = [] {
            return WebServicesUtility::GetPostWebRequest(
                GameServices::login,
                encodeJson(Credentials{"familia.gomez@jardin.demo", "jardin123"}), false);
        };

        // Nobody trusts the certificate: refused by standard validation.
        auto untrusted = callNow<LoginAnswer>(login());
        QCOMPARE(untrusted.outcome, CallOutcome::TransportError);
        QCOMPARE(untrusted.response.error, QNetworkReply::SslHandshakeFailedError);
        QVERIFY(!untrusted.response.certificateRefused);

        Platform::instance().network().clearConnectionCache();
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromData(cert.pem, QSsl::Pem));
        QSslConfiguration::setDefaultConfiguration(ssl);

        // Trusted, no pinned key.
        auto trusted = callNow<LoginAnswer>(login());
        QCOMPARE(trusted.outcome, CallOutcome::Data);
        QVERIFY(trusted.data()->success);

        // The pinned key matches (also on a reused connection).
        auto& settings = Platform::instance().settings();
        settings.setValue("PUB_KEY", QString::fromLatin1(cert.publicKeyBits.toHex()));
        QCOMPARE(callNow<LoginAnswer>(login()).outcome, CallOutcome::Data);
        QCOMPARE(callNow<LoginAnswer>(login()).outcome, CallOutcome::Data);

        // Another key is pinned: refused, whether the connection is new or reused.
        settings.setValue("PUB_KEY", QString::fromLatin1(other.publicKeyBits.toHex()));
        test::LogRecorder log;
        auto reused = callNow<LoginAnswer>(login());
        QCOMPARE(reused.outcome, CallOutcome::TransportError);
        QVERIFY(reused.response.certificateRefused);
        QVERIFY(reused.response.isNetworkError());
        QVERIFY(!reused.data());
        QVERIFY(log.contains("pinned key"));
        Platform::instance().network().clearConnectionCache();
        auto fresh = callNow<LoginAnswer>(login());
        QCOMPARE(fresh.outcome, CallOutcome::TransportError);
        QVERIFY(fresh.response.certificateRefused);
        QVERIFY(fresh.response.body.isEmpty());

        // A media download, built without a validator, is held to the pinned key as well.
        const auto download = perform(WebRequest::get(backend.baseUrl() + "/api/login"));
        QVERIFY(download.certificateRefused);
        QCOMPARE(download.httpStatus, 0);

        // Plain HTTP has no certificate to pin.
        test::ServicesTestConfig::pointAt(stub->baseUrl());
        stub->setReply(200, envelope(R"({"success":true})"));
        QCOMPARE(callNow<LoginAnswer>(login()).outcome, CallOutcome::Data);
    }

    // The pinned key is checked per connection: parallel requests on fresh connections, then on
    // the reused ones, all pass with the right key and all fail with another.
    void pinnedKeyUnderParallelRequests() {
        QTemporaryDir dir;
        test::TestCertificate cert, other;
        QVERIFY(test::writeTestCertificate(dir.path(), "server", "IP:127.0.0.1", false, cert));
        QVERIFY(test::writeTestCertificate(dir.path(), "other", "IP:127.0.0.1", false, other));
        test::DemoBackend::Options options;
        options.certFile = cert.certPath.toStdString();
        options.keyFile = cert.keyPath.toStdString();
        test::DemoBackend backend(options);
        QVERIFY(backend.start());
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromData(cert.pem, QSsl::Pem));
        QSslConfiguration::setDefaultConfiguration(ssl);
        auto& settings = Platform::instance().settings();
        const auto outcomes = [&] {
            Caller caller;
            std::optional<CallResult<LoginAnswer>> results[12];
            for (auto& result : results)
                caller.routines.start(caller.callRoutine<LoginAnswer>(
                    WebServicesUtility::GetPostWebRequest(
                        GameServices::login,
                        encodeJson(Credentials{"familia.gomez@jardin.demo", "jardin123"}), false),
                    &result));
            if (!platform->waitFor([&] { return caller.routines.count() == 0; }, 20000))
                qFatal("no answer");
            QList<int> list;
            for (const auto& result : results)
                list << int(result->outcome);
            return list;
        };
        const QList<int> allData(12, int(CallOutcome::Data));
        const QList<int> allRefused(12, int(CallOutcome::TransportError));
        settings.setValue("PUB_KEY", QString::fromLatin1(cert.publicKeyBits.toHex()));
        QCOMPARE(outcomes(), allData);  // fresh connections
        QCOMPARE(outcomes(), allData);  // reused connections
        Platform::instance().network().clearConnectionCache();
        settings.setValue("PUB_KEY", QString::fromLatin1(other.publicKeyBits.toHex()));
        QCOMPARE(outcomes(), allRefused);
        QCOMPARE(backend.received("login").size(), 24);  // nothing was sent on a refused one
    }

    void tlsHostNameMustMatch() {
        QTemporaryDir dir;
        test::TestCertificate cert;
        QVERIFY(test::writeTestCertificate(dir.path(), "elsewhere", "DNS:elsewhere.example", false,
                                           cert));
        test::DemoBackend::Options options;
        options.certFile = cert.certPath.toStdString();
        options.keyFile = cert.keyPath.toStdString();
        test::DemoBackend backend(options);
        QVERIFY(backend.start());
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromData(cert.pem, QSsl::Pem));
        QSslConfiguration::setDefaultConfiguration(ssl);
        Platform::instance().settings().setValue("PUB_KEY",
                                                 QString::fromLatin1(cert.publicKeyBits.toHex()));
        const auto result = callNow<LoginAnswer>(
            WebServicesUtility::GetPostWebRequest(GameServices::login, "{}", false));
        QCOMPARE(result.outcome, CallOutcome::TransportError);
        QCOMPARE(result.response.error, QNetworkReply::SslHandshakeFailedError);
    }

    // --- the demo server ------------------------------------------------------------------

    void demoLoginAndBearerToken() {
        test::DemoBackend backend;
        QVERIFY(backend.start());
        SessionToken::clear();
        test::LogRecorder log;

        const auto wrong = callNow<LoginAnswer>(WebServicesUtility::GetPostWebRequest(
            GameServices::login, encodeJson(Credentials{"familia.gomez@jardin.demo", "nope"}, true),
            false));
        QCOMPARE(wrong.outcome, CallOutcome::Data);
        QVERIFY(!wrong.data()->success);
        QVERIFY(!wrong.data()->message.isEmpty());

        const auto login = callNow<LoginAnswer>(WebServicesUtility::GetPostWebRequest(
            GameServices::login,
            encodeJson(Credentials{"familia.gomez@jardin.demo", "jardin123"}, true), false));
        QCOMPARE(login.outcome, CallOutcome::Data);
        QVERIFY(login.data()->success);
        QCOMPARE(login.data()->role, QString("parent"));
        const QString jwt = login.data()->jwt;
        QVERIFY(!jwt.isEmpty());
        QVERIFY(login.data()->id > 0);
        const auto received = backend.received("login");
        QCOMPARE(received.size(), 2);
        QCOMPARE(received.back().method, std::string("POST"));
        QVERIFY(received.back().authScheme.empty());

        // Without a token the backend refuses.
        const auto anonymous = callNow<bool>(WebServicesUtility::GetPostWebRequest(
            GameServices::firebaseFCM, encodeJson(PushToken{"push-1"}), true));
        QCOMPARE(anonymous.outcome, CallOutcome::HttpError);
        QCOMPARE(anonymous.response.httpStatus, 401);

        SessionToken::set(jwt);
        const auto upload = callNow<bool>(WebServicesUtility::GetPostWebRequest(
            GameServices::firebaseFCM, encodeJson(PushToken{"push-2"}), true));
        QCOMPARE(upload.outcome, CallOutcome::Data);
        QCOMPARE(*upload.data(), true);
        QCOMPARE(backend.received("firebaseFCM").back().user,
                 std::string("familia.gomez@jardin.demo"));
        QCOMPARE(backend.server().pushTokensFor("familia.gomez@jardin.demo").front(),
                 std::string("push-2"));

        // Neither the token, the password nor the push token reach the log.
        QVERIFY(!log.contains(jwt));
        QVERIFY(!log.contains("jardin123"));
        QVERIFY(!log.contains("push-2"));
    }

    void demoHooks() {
        test::DemoBackend backend;
        QVERIFY(backend.start());
        QVERIFY(backend.signIn("maestra.ana@jardin.demo"));
        QVERIFY(!SessionToken::value().isEmpty());
        const auto login = [] {
            return WebServicesUtility::GetPostWebRequest(
                GameServices::login,
                encodeJson(Credentials{"maestra.ana@jardin.demo", "jardin123"}), false);
        };

        backend.server().setFailure("login", 503);
        auto failed = callNow<LoginAnswer>(login());
        QCOMPARE(failed.outcome, CallOutcome::HttpError);
        QCOMPARE(failed.response.httpStatus, 503);

        backend.server().clearHooks();
        backend.server().setMalformed("login", true);
        test::LogRecorder log;
        auto malformed = callNow<LoginAnswer>(login());
        QCOMPARE(malformed.outcome, CallOutcome::NoOperations);
        QVERIFY(malformed.undecodable);
        QCOMPARE(log.lines(), QStringList{"could not decode the answer of login"});

        // An abandoned task's slow request is aborted.
        backend.server().clearHooks();
        backend.server().setDelay("login", 300);
        Caller caller;
        std::optional<CallResult<LoginAnswer>> result;
        caller.routines.start(caller.callRoutine<LoginAnswer>(login(), &result));
        QVERIFY(platform->waitFor([&] { return backend.received("login").size() == 3; }));
        caller.routines.stopAll();
        QVERIFY(platform->waitFor([] { return WebClient::inFlight() == 0; }, 1000));
        QCOMPARE(caller.trace, QStringList{"sent"});
        QVERIFY(!result);
    }

    void demoBackendRestoresTheConfiguration() {
        {
            test::DemoBackend backend;
            QVERIFY(backend.start());
            QVERIFY(GameServicesURLsManager::GetServiceUrl(GameServices::login)
                        .startsWith(backend.baseUrl()));
            QVERIFY(!backend.signIn("nobody@jardin.demo"));
        }
        QVERIFY(!GameServicesURLsConfig::hasOverride());
        QVERIFY(SessionToken::value().isEmpty());
    }
#endif

  private:
    WebResponse perform(WebRequest request) {
        Caller caller;
        std::optional<WebResponse> response;
        caller.routines.start(caller.sendRoutine(std::move(request), &response));
        if (!platform->waitFor([&] { return response.has_value(); }, 10000))
            qFatal("no answer");
        return *response;
    }
    template <typename T>
    CallResult<T> callNow(WebRequest request, Task<CallResult<T>> (*how)(WebRequest) = &call<T>) {
        Caller caller;
        std::optional<CallResult<T>> result;
        caller.routines.start(caller.callRoutine<T>(std::move(request), &result, how));
        if (!platform->waitFor([&] { return result.has_value(); }, 10000))
            qFatal("no answer");
        return std::move(*result);
    }

    std::unique_ptr<test::TestPlatform> platform;
    std::unique_ptr<test::StubHttpServer> stub;
    QSslConfiguration defaultSsl;
};

QTEST_GUILESS_MAIN(WebClientTest)
#include "tst_web_client.moc"
