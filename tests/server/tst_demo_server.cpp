// The demo backend over real loopback HTTP and HTTPS: login, bearer tokens, push token upload,
// the routes of the endpoint configuration and the test hooks.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <thread>

#include "DemoData.h"
#include "DemoServer.h"
#include "EmbeddedConfig.h"

using jardin::server::DemoServer;

namespace {

constexpr const char* kSecret = "secret-for-tests";

struct HttpReply {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray contentType;
    qint64 elapsedMs = 0;

    QJsonObject envelope() const { return QJsonDocument::fromJson(body).object(); }
    QJsonObject firstOperation() const {
        return envelope().value("operations").toArray().at(0).toObject();
    }
    QJsonValue data() const { return firstOperation().value("data"); }
    QJsonArray errors() const { return firstOperation().value("errors").toArray(); }
};

QByteArray base64Url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray hs256(const QByteArray& input, const QByteArray& secret) {
    return QMessageAuthenticationCode::hash(input, secret, QCryptographicHash::Sha256);
}

// A JWT built by hand, to present the server with tokens it did not issue.
QByteArray makeJwt(const QJsonObject& header, const QJsonObject& payload,
                   const QByteArray& secret) {
    const QByteArray input = base64Url(QJsonDocument(header).toJson(QJsonDocument::Compact)) + '.' +
                             base64Url(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    return input + '.' + base64Url(hs256(input, secret));
}

QJsonObject hs256Header() {
    return {{"alg", "HS256"}, {"typ", "JWT"}};
}

QJsonObject claims(int userId, qint64 expiresAt) {
    return {{"sub", QString::number(userId)},
            {"email", "familia.gomez@jardin.demo"},
            {"role", "parent"},
            {"iat", expiresAt - 3600},
            {"exp", expiresAt}};
}

QJsonObject decodeJwtPart(const QByteArray& part) {
    return QJsonDocument::fromJson(QByteArray::fromBase64(part, QByteArray::Base64UrlEncoding))
        .object();
}

// Writes a self-signed certificate for 127.0.0.1 and its key as PEM files.
bool writeTestCertificate(const QString& certPath, const QString& keyPath) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert) {
        return false;
    }
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    const std::pair<int, const char*> extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_key_usage, "critical,digitalSignature,keyCertSign"},
        {NID_ext_key_usage, "serverAuth"},
        {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
    };
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (extension == nullptr) {
            return false;
        }
        X509_add_ext(cert.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
        return false;
    }

    std::unique_ptr<BIO, decltype(&BIO_free)> certFile(
        BIO_new_file(certPath.toLocal8Bit().constData(), "w"), BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> keyFile(
        BIO_new_file(keyPath.toLocal8Bit().constData(), "w"), BIO_free);
    return certFile && keyFile && PEM_write_bio_X509(certFile.get(), cert.get()) == 1 &&
           PEM_write_bio_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                    nullptr) == 1;
}

struct ConfiguredRoute {
    QString operation;
    QString path;
};

QList<ConfiguredRoute> configuredRoutes() {
    const auto config = jardin::server::embeddedEndpointConfig();
    const QJsonArray entries =
        QJsonDocument::fromJson(QByteArray(config.data(), static_cast<qsizetype>(config.size())))
            .object()
            .value("rawServiceURL")
            .toArray();
    QList<ConfiguredRoute> routes;
    for (const auto& entry : entries) {
        const QString url = entry.toObject().value("url").toString();
        routes.append({entry.toObject().value("name").toString(), url.section('?', 0, 0)});
    }
    return routes;
}

}  // namespace

class TestDemoServer : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();

    void loginSucceeds_data();
    void loginSucceeds();
    void loginRefused_data();
    void loginRefused();
    void loginAcceptsUrlEncodedForm();
    void loginRejectsBodyThatIsNotJson();
    void loginOnlyAcceptsPost();

    void tokenRefused_data();
    void tokenRefused();
    void everyConfiguredRouteNeedsAToken();
    void issuedTokenForTests();

    void firebaseTokenIsStoredPerUser();
    void firebaseTokenMissing();

    void requestsAreRecorded();
    void hookFailureStatus_data();
    void hookFailureStatus();
    void hookDelay();
    void hookMalformedBody();
    void stopEndsADelayedRequest();

    void databaseFileSurvivesRestart();
    void commandLineServer();
    void https();
    void httpsRefusesUnusableCertificate();

  private:
    HttpReply send(const QByteArray& method, const QString& url, const QByteArray& body = {},
                   const QByteArray& contentType = "application/json", const QByteArray& token = {},
                   const std::optional<QSslConfiguration>& ssl = std::nullopt);
    HttpReply login(const QString& email, const QString& password);
    QByteArray loginToken(const QString& email);
    QString url(const QString& path) const {
        return QString::fromStdString(m_server->baseUrl()) + path;
    }

    std::unique_ptr<DemoServer> m_server;
    QNetworkAccessManager m_network;
};

HttpReply TestDemoServer::send(const QByteArray& method, const QString& url, const QByteArray& body,
                               const QByteArray& contentType, const QByteArray& token,
                               const std::optional<QSslConfiguration>& ssl) {
    QNetworkRequest request{QUrl(url)};
    if (!contentType.isEmpty()) {
        request.setRawHeader("Content-Type", contentType);
    }
    request.setRawHeader("Accept", "text/json");
    if (!token.isNull()) {
        request.setRawHeader("Authorization", "Bearer " + token);
    }
    if (ssl) {
        request.setSslConfiguration(*ssl);
    }
    QElapsedTimer timer;
    timer.start();
    QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();

    HttpReply result;
    result.elapsedMs = timer.elapsed();
    if (!reply->isFinished()) {
        reply->abort();
        result.error = QNetworkReply::TimeoutError;
    } else {
        result.error = reply->error();
    }
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    reply->deleteLater();
    return result;
}

HttpReply TestDemoServer::login(const QString& email, const QString& password) {
    const QJsonObject body{{"email", email}, {"password", password}};
    return send("POST", url("/api/login"), QJsonDocument(body).toJson(QJsonDocument::Indented));
}

QByteArray TestDemoServer::loginToken(const QString& email) {
    const HttpReply reply = login(email, jardin::server::kDemoPassword);
    return reply.data().toObject().value("jwt").toString().toUtf8();
}

void TestDemoServer::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    DemoServer::Options options;
    options.tokenSecret = kSecret;
    m_server = std::make_unique<DemoServer>(options);
    QVERIFY(m_server->start());
    QVERIFY(m_server->port() > 0);
    QCOMPARE(QString::fromStdString(m_server->baseUrl()),
             QString("http://127.0.0.1:%1").arg(m_server->port()));
}

void TestDemoServer::cleanup() {
    m_server->clearHooks();
    m_server->clearReceivedRequests();
}

void TestDemoServer::loginSucceeds_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("staff");
    QTest::newRow("family gomez") << "familia.gomez@jardin.demo"
                                  << "parent" << false;
    QTest::newRow("family perez") << "familia.perez@jardin.demo"
                                  << "parent" << false;
    QTest::newRow("teacher") << "maestra.ana@jardin.demo"
                             << "teacher" << true;
    QTest::newRow("administrator") << "director.luis@jardin.demo"
                                   << "admin" << true;
    QTest::newRow("address in other case") << "Familia.Gomez@Jardin.DEMO"
                                           << "parent" << false;
}

void TestDemoServer::loginSucceeds() {
    QFETCH(QString, email);
    QFETCH(QString, role);
    QFETCH(bool, staff);

    const HttpReply reply = login(email, "jardin123");
    QCOMPARE(reply.error, QNetworkReply::NoError);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.contentType.startsWith("application/json"));

    const QJsonObject operation = reply.firstOperation();
    QCOMPARE(reply.envelope().value("operations").toArray().size(), 1);
    QCOMPARE(operation.value("dataType").toString(), QString("LoginResponse"));
    QVERIFY(operation.value("errors").isArray());
    QVERIFY(reply.errors().isEmpty());

    const QJsonObject data = reply.data().toObject();
    QCOMPARE(data.keys(), (QStringList{"id", "jwt", "message", "role", "success"}));
    QCOMPARE(data.value("success").toBool(), true);
    QCOMPARE(data.value("role").toString(), role);
    QCOMPARE(data.value("role").toString().compare("parent", Qt::CaseInsensitive) != 0, staff);
    QCOMPARE(data.value("message").toString(), QString());
    const int id = data.value("id").toInt();
    QVERIFY(id > 0);

    // The token is an HS256 JWT signed with the configured secret, naming the user.
    const QByteArray jwt = data.value("jwt").toString().toUtf8();
    const QList<QByteArray> parts = jwt.split('.');
    QCOMPARE(parts.size(), 3);
    QCOMPARE(decodeJwtPart(parts[0]).value("alg").toString(), QString("HS256"));
    QCOMPARE(base64Url(hs256(parts[0] + '.' + parts[1], kSecret)), parts[2]);
    const QJsonObject payload = decodeJwtPart(parts[1]);
    QCOMPARE(payload.value("sub").toString(), QString::number(id));
    QCOMPARE(payload.value("email").toString(), email.toLower());
    QCOMPARE(payload.value("role").toString(), role);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QVERIFY(payload.value("exp").toInteger() > now + 3600);

    // ... and the server accepts it.
    const HttpReply courses = send("GET", url("/api/courses"), {}, "application/json", jwt);
    QCOMPARE(courses.status, 200);
    QVERIFY(courses.errors().isEmpty());
}

void TestDemoServer::loginRefused_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    const QString wrong = "Correo o contraseña incorrectos";
    const QString missing = "Ingresa tu correo y tu contraseña";
    QTest::newRow("wrong password")
        << QByteArray(R"({"email":"familia.gomez@jardin.demo","password":"jardin124"})") << wrong;
    QTest::newRow("password in other case")
        << QByteArray(R"({"email":"familia.gomez@jardin.demo","password":"JARDIN123"})") << wrong;
    QTest::newRow("unknown address")
        << QByteArray(R"({"email":"nadie@jardin.demo","password":"jardin123"})") << wrong;
    QTest::newRow("empty password")
        << QByteArray(R"({"email":"familia.gomez@jardin.demo","password":""})") << missing;
    QTest::newRow("no fields") << QByteArray("{}") << missing;
    QTest::newRow("password not text")
        << QByteArray(R"({"email":"familia.gomez@jardin.demo","password":123})") << missing;
}

void TestDemoServer::loginRefused() {
    QFETCH(QByteArray, body);
    QFETCH(QString, message);

    const HttpReply reply = send("POST", url("/api/login"), body);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.errors().isEmpty());
    const QJsonObject data = reply.data().toObject();
    QCOMPARE(data.value("success").toBool(true), false);
    QCOMPARE(data.value("message").toString(), message);
    QCOMPARE(data.value("jwt").toString(), QString());
    QCOMPARE(data.value("id").toInt(-1), 0);
}

void TestDemoServer::loginAcceptsUrlEncodedForm() {
    const HttpReply reply =
        send("POST", url("/api/login"), "email=maestra.ana%40jardin.demo&password=jardin123",
             "application/x-www-form-urlencoded");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.data().toObject().value("success").toBool(), true);
    QCOMPARE(reply.data().toObject().value("role").toString(), QString("teacher"));
}

void TestDemoServer::loginRejectsBodyThatIsNotJson() {
    const HttpReply reply = send("POST", url("/api/login"), "email=a&password=b", "text/plain");
    QCOMPARE(reply.status, 400);
    QCOMPARE(reply.errors().size(), 1);
    QVERIFY(!reply.errors().at(0).toObject().value("message").toString().isEmpty());
}

void TestDemoServer::loginOnlyAcceptsPost() {
    const HttpReply reply = send("GET", url("/api/login"));
    QCOMPARE(reply.status, 405);
    QCOMPARE(reply.errors().size(), 1);
}

void TestDemoServer::tokenRefused_data() {
    QTest::addColumn<QByteArray>("token");  // null = no Authorization header at all

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray valid = makeJwt(hs256Header(), claims(1, now + 3600), kSecret);
    const QList<QByteArray> validParts = valid.split('.');

    QJsonObject otherUser = claims(2, now + 3600);
    const QByteArray tampered = validParts[0] + '.' +
                                base64Url(QJsonDocument(otherUser).toJson(QJsonDocument::Compact)) +
                                '.' + validParts[2];
    const QByteArray unsignedToken =
        base64Url(R"({"alg":"none","typ":"JWT"})") + '.' +
        base64Url(QJsonDocument(claims(1, now + 3600)).toJson(QJsonDocument::Compact)) + '.';

    QTest::newRow("no header") << QByteArray();
    QTest::newRow("empty bearer") << QByteArray("");
    QTest::newRow("not a token") << QByteArray("abc.def");
    QTest::newRow("other secret") << makeJwt(hs256Header(), claims(1, now + 3600), "guess");
    QTest::newRow("expired") << makeJwt(hs256Header(), claims(1, now - 5), kSecret);
    QTest::newRow("payload changed") << tampered;
    QTest::newRow("alg none") << unsignedToken;
    QTest::newRow("unknown user") << makeJwt(hs256Header(), claims(999, now + 3600), kSecret);
}

void TestDemoServer::tokenRefused() {
    QFETCH(QByteArray, token);

    // A control first: the same kind of token, correctly made, is accepted.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray good = makeJwt(hs256Header(), claims(1, now + 3600), kSecret);
    QCOMPARE(send("GET", url("/api/courses"), {}, "application/json", good).status, 200);

    for (const QString path : {"/api/courses", "/api/post", "/api/firebase/fcm"}) {
        const HttpReply reply =
            send("POST", url(path), R"({"FcmToken":"x"})", "application/json", token);
        QCOMPARE(reply.status, 401);
        QCOMPARE(reply.errors().size(), 1);
        QVERIFY(!reply.errors().at(0).toObject().value("message").toString().isEmpty());
    }
    QVERIFY(m_server->pushTokensFor("familia.gomez@jardin.demo").empty());
}

namespace {
const QSet<QString> kHandledOperations = {
    "firebaseFCM",  "gallery",          "post",        "getNotificationsRead",
    "conversation", "openConversation", "sendMessage", "deleteMessage"};
}  // namespace

void TestDemoServer::everyConfiguredRouteNeedsAToken() {
    const QByteArray token = loginToken("director.luis@jardin.demo");
    QVERIFY(!token.isEmpty());
    const QList<ConfiguredRoute> routes = configuredRoutes();
    QCOMPARE(routes.size(), 43);

    for (const auto& route : routes) {
        if (route.operation == "login") {
            continue;
        }
        const QByteArray method =
            route.operation == "firebaseFCM" || route.operation == "sendMessage" ? "POST"
            : route.operation == "deleteMessage"                                 ? "DELETE"
                                                                                 : "GET";
        const HttpReply refused = send(method, url(route.path));
        QVERIFY2(refused.status == 401, qPrintable(route.operation));

        const HttpReply served = send(method, url(route.path), "{}", "application/json", token);
        QVERIFY2(served.envelope().value("operations").isArray(), qPrintable(route.operation));
        // Operations with a handler of their own are tested with their data elsewhere; the rest
        // answer an empty list.
        if (kHandledOperations.contains(route.operation)) {
            QVERIFY2(served.status != 401, qPrintable(route.operation));
        } else {
            QVERIFY2(served.status == 200, qPrintable(route.operation));
            QVERIFY2(served.errors().isEmpty(), qPrintable(route.operation));
            QVERIFY2(served.data().isArray(), qPrintable(route.operation));
        }
    }

    const auto received = m_server->receivedRequests();
    QCOMPARE(received.size(), static_cast<std::size_t>(2 * (routes.size() - 1) + 1));
}

void TestDemoServer::issuedTokenForTests() {
    const std::string token = m_server->issueTokenFor("familia.perez@jardin.demo");
    QVERIFY(!token.empty());
    const HttpReply reply = send("GET", url("/api/post?fromdate=1&amount=5"), {},
                                 "application/json", QByteArray::fromStdString(token));
    QCOMPARE(reply.status, 200);
    QVERIFY(m_server->issueTokenFor("nadie@jardin.demo").empty());
}

void TestDemoServer::firebaseTokenIsStoredPerUser() {
    const QByteArray perez = loginToken("familia.perez@jardin.demo");
    const QByteArray ana = loginToken("maestra.ana@jardin.demo");
    QVERIFY(!perez.isEmpty() && !ana.isEmpty());

    const auto upload = [&](const QByteArray& session, const QByteArray& pushToken) {
        const QJsonObject body{{"FcmToken", QString::fromUtf8(pushToken)}};
        return send("POST", url("/api/firebase/fcm"),
                    QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json",
                    session);
    };

    HttpReply reply = upload(perez, "device-one");
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.errors().isEmpty());
    QCOMPARE(reply.data(), QJsonValue(true));
    QCOMPARE(m_server->pushTokensFor("familia.perez@jardin.demo"),
             std::vector<std::string>{"device-one"});

    // The same token again is one entry; a second device adds one.
    QCOMPARE(upload(perez, "device-one").status, 200);
    QCOMPARE(m_server->pushTokensFor("familia.perez@jardin.demo").size(), std::size_t{1});
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QCOMPARE(upload(perez, "device-two").data(), QJsonValue(true));
    QCOMPARE(m_server->pushTokensFor("familia.perez@jardin.demo"),
             (std::vector<std::string>{"device-two", "device-one"}));

    QCOMPARE(upload(ana, "tablet-staff").status, 200);
    QCOMPARE(m_server->pushTokensFor("maestra.ana@jardin.demo"),
             std::vector<std::string>{"tablet-staff"});
    QCOMPARE(m_server->pushTokensFor("familia.perez@jardin.demo").size(), std::size_t{2});

    const auto received = m_server->receivedRequests();
    QVERIFY(!received.empty());
    QCOMPARE(received.back().operation, std::string("firebaseFCM"));
    QCOMPARE(received.back().body, std::string(R"({"FcmToken":"tablet-staff"})"));
    QCOMPARE(received.back().authorization, "Bearer " + ana.toStdString());
}

void TestDemoServer::firebaseTokenMissing() {
    const QByteArray session = loginToken("director.luis@jardin.demo");
    const HttpReply reply =
        send("POST", url("/api/firebase/fcm"), R"({"FcmToken":""})", "application/json", session);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.errors().size(), 1);
    QCOMPARE(reply.data(), QJsonValue(false));
    QVERIFY(m_server->pushTokensFor("director.luis@jardin.demo").empty());
}

void TestDemoServer::requestsAreRecorded() {
    const QByteArray token =
        QByteArray::fromStdString(m_server->issueTokenFor("familia.gomez@jardin.demo"));
    send("GET", url("/api/post?fromdate=637500000000000000&amount=10"), {}, "application/json",
         token);
    login("familia.gomez@jardin.demo", "jardin123");

    const auto received = m_server->receivedRequests();
    QCOMPARE(received.size(), std::size_t{2});
    QCOMPARE(received[0].operation, std::string("post"));
    QCOMPARE(received[0].method, std::string("GET"));
    QCOMPARE(received[0].path, std::string("/api/post"));
    QCOMPARE(received[0].query, std::string("fromdate=637500000000000000&amount=10"));
    QCOMPARE(received[0].authorization, "Bearer " + token.toStdString());
    QCOMPARE(received[1].operation, std::string("login"));
    QCOMPARE(received[1].method, std::string("POST"));
    QCOMPARE(received[1].contentType, std::string("application/json"));
    QCOMPARE(received[1].authorization, std::string());
    QVERIFY(received[1].body.find("\"password\"") != std::string::npos);

    m_server->clearReceivedRequests();
    QVERIFY(m_server->receivedRequests().empty());
}

void TestDemoServer::hookFailureStatus_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("login 500") << "login"
                               << "/api/login" << 500;
    QTest::newRow("login 503") << "login"
                               << "/api/login" << 503;
    QTest::newRow("post 404") << "post"
                              << "/api/post" << 404;
    QTest::newRow("firebaseFCM 401") << "firebaseFCM"
                                     << "/api/firebase/fcm" << 401;
}

void TestDemoServer::hookFailureStatus() {
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(int, status);
    const QByteArray token = loginToken("familia.gomez@jardin.demo");
    const QByteArray body =
        operation == "login"
            ? QByteArray(R"({"email":"familia.gomez@jardin.demo","password":"jardin123"})")
            : QByteArray(R"({"FcmToken":"hooked"})");
    const QByteArray method = operation == "post" ? "GET" : "POST";

    m_server->setFailure(operation.toStdString(), status);
    HttpReply reply = send(method, url(path), body, "application/json", token);
    QCOMPARE(reply.status, status);
    QVERIFY(reply.error != QNetworkReply::NoError);
    QCOMPARE(m_server->receivedRequests().back().operation, operation.toStdString());

    // Other operations are not affected.
    QCOMPARE(send("GET", url("/api/filters"), {}, "application/json", token).status, 200);

    m_server->setFailure(operation.toStdString(), 0);
    reply = send(method, url(path), body, "application/json", token);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.errors().isEmpty());
}

void TestDemoServer::hookDelay() {
    m_server->setDelay("login", 400);
    HttpReply reply = login("familia.gomez@jardin.demo", "jardin123");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.data().toObject().value("success").toBool(), true);
    QVERIFY2(reply.elapsedMs >= 400, qPrintable(QString::number(reply.elapsedMs)));

    m_server->setDelay("login", 0);
    reply = login("familia.gomez@jardin.demo", "jardin123");
    QVERIFY2(reply.elapsedMs < 400, qPrintable(QString::number(reply.elapsedMs)));
}

void TestDemoServer::hookMalformedBody() {
    const QByteArray token = loginToken("familia.gomez@jardin.demo");
    m_server->setMalformed("getFilters", true);
    HttpReply reply = send("GET", url("/api/filters"), {}, "application/json", token);
    QCOMPARE(reply.status, 200);
    QJsonParseError error;
    QJsonDocument::fromJson(reply.body, &error);
    QVERIFY(error.error != QJsonParseError::NoError);

    m_server->setMalformed("login", true);
    reply = login("familia.gomez@jardin.demo", "jardin123");
    QJsonDocument::fromJson(reply.body, &error);
    QVERIFY(error.error != QJsonParseError::NoError);

    m_server->clearHooks();
    reply = send("GET", url("/api/filters"), {}, "application/json", token);
    QJsonDocument::fromJson(reply.body, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(login("familia.gomez@jardin.demo", "jardin123").status, 200);
}

void TestDemoServer::stopEndsADelayedRequest() {
    DemoServer server({});
    QVERIFY(server.start());
    server.setDelay("login", 60000);
    const std::string loginUrl = server.baseUrl() + "/api/login";

    QNetworkRequest request{QUrl(QString::fromStdString(loginUrl))};
    request.setRawHeader("Content-Type", "application/json");
    QNetworkReply* reply = m_network.post(request, QByteArray("{}"));
    QTRY_COMPARE(server.receivedRequests().size(), std::size_t{1});

    QElapsedTimer timer;
    timer.start();
    server.stop();
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(!server.isRunning());
    QTRY_VERIFY(reply->isFinished());
    reply->deleteLater();
}

void TestDemoServer::databaseFileSurvivesRestart() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DemoServer::Options options;
    options.dbPath = dir.filePath("nested/folder/jardin.db").toStdString();
    options.tokenSecret = kSecret;

    std::string token;
    {
        DemoServer first(options);
        QVERIFY(first.start());
        token = first.issueTokenFor("familia.gomez@jardin.demo");
        QNetworkRequest request{
            QUrl(QString::fromStdString(first.baseUrl() + "/api/firebase/fcm"))};
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("Authorization", QByteArray::fromStdString("Bearer " + token));
        QNetworkReply* reply = m_network.post(request, QByteArray(R"({"FcmToken":"kept"})"));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();
    }
    QVERIFY(QFile::exists(dir.filePath("nested/folder/jardin.db")));

    DemoServer second(options);
    QVERIFY(second.start());
    QCOMPARE(second.pushTokensFor("familia.gomez@jardin.demo"), std::vector<std::string>{"kept"});
    // Seeding ran once, so ids are stable and a token of the first run (same secret) still names
    // the same user.
    QNetworkRequest request{QUrl(QString::fromStdString(second.baseUrl() + "/api/courses"))};
    request.setRawHeader("Authorization", QByteArray::fromStdString("Bearer " + token));
    QNetworkReply* reply = m_network.get(request);
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    reply->deleteLater();
    const QByteArray payload = QByteArray::fromStdString(token).split('.').at(1);
    QCOMPARE(
        decodeJwtPart(payload).value("sub").toString(),
        decodeJwtPart(QByteArray::fromStdString(second.issueTokenFor("familia.gomez@jardin.demo"))
                          .split('.')
                          .at(1))
            .value("sub")
            .toString());
}

void TestDemoServer::https() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString certPath = dir.filePath("cert.pem");
    const QString keyPath = dir.filePath("key.pem");
    QVERIFY(writeTestCertificate(certPath, keyPath));

    DemoServer::Options options;
    options.certFile = certPath.toStdString();
    options.keyFile = keyPath.toStdString();
    DemoServer secure(options);
    QVERIFY(secure.start());
    const QString base = QString::fromStdString(secure.baseUrl());
    QCOMPARE(base, QString("https://127.0.0.1:%1").arg(secure.port()));

    const QByteArray body = R"({"email":"maestra.ana@jardin.demo","password":"jardin123"})";

    // Standard validation refuses a certificate nobody trusts.
    const HttpReply untrusted = send("POST", base + "/api/login", body);
    QCOMPARE(untrusted.error, QNetworkReply::SslHandshakeFailedError);
    QCOMPARE(untrusted.status, 0);

    // Trusting the test certificate, the login goes through. (The refused connection must not be
    // reused from the manager's cache.)
    m_network.clearConnectionCache();
    QFile certFile(certPath);
    QVERIFY(certFile.open(QIODevice::ReadOnly));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(QSslCertificate::fromData(certFile.readAll(), QSsl::Pem));
    const HttpReply reply = send("POST", base + "/api/login", body, "application/json", {}, ssl);
    QCOMPARE(reply.error, QNetworkReply::NoError);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.data().toObject().value("success").toBool(), true);
    QCOMPARE(reply.data().toObject().value("role").toString(), QString("teacher"));
}

void TestDemoServer::httpsRefusesUnusableCertificate() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile bogus(dir.filePath("cert.pem"));
    QVERIFY(bogus.open(QIODevice::WriteOnly));
    bogus.write("not a certificate\n");
    bogus.close();

    DemoServer::Options options;
    options.certFile = bogus.fileName().toStdString();
    options.keyFile = dir.filePath("missing-key.pem").toStdString();
    DemoServer server(options);
    QVERIFY(!server.start());
    QVERIFY(!server.isRunning());
}

void TestDemoServer::commandLineServer() {
    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dataHome.path());
    process.setProcessEnvironment(environment);
    process.start(JARDIN_SERVER_EXECUTABLE, {"--port", "0", "--token-secret", kSecret});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 10000);

    const QString line = QString::fromUtf8(process.readLine()).trimmed();
    const QRegularExpression listening(
        "^jardin-server listening on (http://127\\.0\\.0\\.1:\\d+)$");
    const auto match = listening.match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    // The database went to the default place under the data folder.
    QVERIFY(QFile::exists(dataHome.filePath("jardin-server/jardin.db")));

    const QByteArray body = R"({"email":"familia.gomez@jardin.demo","password":"jardin123"})";
    const HttpReply reply = send("POST", match.captured(1) + "/api/login", body);
    QCOMPARE(reply.status, 200);
    const QByteArray jwt = reply.data().toObject().value("jwt").toString().toUtf8();
    const QList<QByteArray> parts = jwt.split('.');
    QCOMPARE(parts.size(), 3);
    QCOMPARE(base64Url(hs256(parts[0] + '.' + parts[1], kSecret)), parts[2]);

    process.terminate();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // The request log names method, path and status, and never the credentials or the token.
    const QByteArray log = process.readAllStandardError();
    QVERIFY2(log.contains("POST /api/login -> 200"), log.constData());
    QVERIFY(!log.contains("jardin123"));
    QVERIFY(!log.contains(parts[2]));
}

QTEST_GUILESS_MAIN(TestDemoServer)
#include "tst_demo_server.moc"
