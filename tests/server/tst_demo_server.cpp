// The demo backend over real loopback HTTP and HTTPS: login, bearer tokens, push token upload,
// the operation paths against the app's configuration, what each operation accepts, the request
// record and the test hooks. Limits on hostile clients are in tst_server_limits.cpp.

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

#include <functional>
#include <memory>
#include <thread>

#include <sys/stat.h>

#include "DemoData.h"
#include "DemoServer.h"
#include "OperationPaths.h"
#include "operations/Operation.h"

using jardin::server::DemoServer;

namespace {

// Given to the server under test and used here to sign tokens by hand, so both sides must hold the
// same bytes. The command-line test passes it as an argument for the same purpose.
constexpr const char* kSecret = "secret-for-tests";

struct HttpReply {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray contentType;
    QByteArray etag;
    QByteArray contentEncoding;
    qint64 elapsedMs = 0;

    QJsonObject envelope() const { return QJsonDocument::fromJson(body).object(); }
    QJsonObject firstOperation() const {
        return envelope().value("operations").toArray().at(0).toObject();
    }
    // `data().isNull()` holds only for an explicit JSON null. If the "data" key is absent the
    // value is undefined, which is not null, so the tests that check it also require the key to be
    // there.
    QJsonValue data() const { return firstOperation().value("data"); }
    QJsonArray errors() const { return firstOperation().value("errors").toArray(); }
};

// JWTs write their parts in the URL alphabet, '-' and '_' in place of '+' and '/', with no '=' at
// the end. The comparisons of signatures further down are comparisons of such texts, so both
// options are needed for an equal result.
QByteArray base64Url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Qt takes the message first and the key second; swapped, it would still give 32 bytes, only the
// wrong ones. The result is raw bytes, which callers pass through base64Url().
QByteArray hs256(const QByteArray& input, const QByteArray& secret) {
    return QMessageAuthenticationCode::hash(input, secret, QCryptographicHash::Sha256);
}

// A JWT built by hand, to present the server with tokens it did not issue.
QByteArray makeJwt(const QJsonObject& header, const QJsonObject& payload,
                   const QByteArray& secret) {
    // The signature covers the two encoded parts with the dot between them, not the JSON itself,
    // so this exact text has to be both signed and sent. Header and payload are free, which lets
    // the caller pair any claims with a good or a bad signature.
    const QByteArray input = base64Url(QJsonDocument(header).toJson(QJsonDocument::Compact)) + '.' +
                             base64Url(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    return input + '.' + base64Url(hs256(input, secret));
}

QJsonObject hs256Header() {
    return {{"alg", "HS256"}, {"typ", "JWT"}};
}

// Claims of a one-hour token: `iat` is set 3600 s before `expiresAt`, so an `expiresAt` of now - 5
// gives a token issued 3605 s ago and expired for 5 s. The e-mail and the role stay the same for
// whichever `userId`; only `sub` changes.
QJsonObject claims(int userId, qint64 expiresAt) {
    return {{"sub", QString::number(userId)},
            {"email", "familia.gomez@jardin.demo"},
            {"role", "parent"},
            {"iat", expiresAt - 3600},
            {"exp", expiresAt}};
}

// Takes one of the three parts of a token. fromBase64() accepts the missing '=' padding, and bytes
// that are not a JSON object end up as an empty object, so a bad token shows as a failed
// comparison of a claim and not as a crash.
QJsonObject decodeJwtPart(const QByteArray& part) {
    return QJsonDocument::fromJson(QByteArray::fromBase64(part, QByteArray::Base64UrlEncoding))
        .object();
}

// Writes a self-signed certificate for 127.0.0.1 and its key as PEM files.
bool writeTestCertificate(const QString& certPath, const QString& keyPath) {
    // The unique_ptrs free key and certificate on each return path, the failure returns included.
    // Plain pointers obtained from `cert`, such as its subject name, belong to it and are not
    // freed here.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert) {
        return false;
    }
    // The version field counts from zero, so 2 means X.509 v3, the version that allows the
    // extensions added below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from one minute ago to one hour ahead, in seconds relative to now. The minute in the
    // past keeps a certificate used right after it is made from being not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate requires; the name has to
    // be complete by now because it is copied.
    X509_set_issuer_name(cert.get(), name);

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is its own issuer, so it is passed in both places. The context must be set
    // before the extension texts are parsed, since it is handed to each X509V3_EXT_conf_nid()
    // call.
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    // The certificate plays two parts in the https test: the server's certificate, and the CA the
    // client is told to trust. Hence CA:TRUE and keyCertSign along with serverAuth and
    // digitalSignature. The client connects by address, so the alternative name needs the IP
    // entry; DNS:localhost alone would not match 127.0.0.1.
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
        // X509_add_ext() puts a copy at the end of the list (-1), so the parsed extension is still
        // ours and is freed in each round.
        X509_add_ext(cert.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers the fields and extensions set above; a
    // change after it would make the certificate invalid. 0 means failure, otherwise the result is
    // the size of the signature.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
        return false;
    }

    std::unique_ptr<BIO, decltype(&BIO_free)> certFile(
        BIO_new_file(certPath.toLocal8Bit().constData(), "w"), BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> keyFile(
        BIO_new_file(keyPath.toLocal8Bit().constData(), "w"), BIO_free);
    // Each step runs only if the one before it worked, so a file that could not be opened is never
    // written to. The key goes out unencrypted, with no cipher or passphrase, so that the server
    // can load it without asking. The files are closed when the BIOs go out of scope at the
    // return, before the caller uses them.
    return certFile && keyFile && PEM_write_bio_X509(certFile.get(), cert.get()) == 1 &&
           PEM_write_bio_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                    nullptr) == 1;
}

// Reads the app's own service configuration, whose path the build passes in as a macro. A file
// that cannot be opened gives an empty object, which the test then meets as 0 entries where it
// expects 44.
QJsonObject appConfiguration() {
    QFile file(JARDIN_SERVICES_CONFIG_FILE);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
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
    void loginLimitsFailuresPerAccount();
    void loginLimitsFailuresPerAddress();
    void loginLimitsParallelGuesses();

    // Has to run before the tests that upload other push tokens for user 1
    // (operationsAcceptExactlyTheirDeclaration sends "t", hookFailureStatus "hooked"): it expects
    // "x" to be that account's only one.
    void tokenRefused_data();
    void tokenRefused();
    void issuedTokenForTests();

    void pathsMatchTheAppConfiguration();
    void operationsAcceptExactlyTheirDeclaration_data();
    void operationsAcceptExactlyTheirDeclaration();
    void undeclaredOperationsAnswer501();
    void staffOnlyOperationsCheckTheRole();
    void staffConversationsListGroupsAndDefaults();
    void singleConversationInfoRefuses_data();
    void singleConversationInfoRefuses();
    void sessionsEndByLifetimeAndByRevocation();
    void logoutRevokesItsTokenOnly();
    void createUserAnswers_data();
    void createUserAnswers();
    void typedFieldsAreBounded_data();
    void typedFieldsAreBounded();
    void coursesAndChildOperations_data();
    void coursesAndChildOperations();
    void coursesListTheKindergartensChildren();
    void savedCareDataIsWhatTheFamilyReads();
    void createdAccountSignsInWithItsHashedPassword();
    void wallPageIncludesItsAnchorSecond();
    void threadAnswerHasAValidatorThatChangesWithIt();
    void largeAnswersAreCompressedWhenAccepted_data();
    void largeAnswersAreCompressedWhenAccepted();
    void mediaUrlsUseThePublicBase();
    void mediaFolderSymlinksAreNotFollowed();

    void firebaseTokenIsStoredPerUser();
    // Expects the administrator to have no push token at all, so it must stay ahead of
    // firebaseTokensPerUserAreBounded, which leaves that account with ten.
    void firebaseTokenMissing();
    void firebaseTokensPerUserAreBounded();

    void requestsAreRecorded();
    void requestRecordIsBoundedAndKeepsNoSecrets();
    void hookFailureStatus_data();
    void hookFailureStatus();
    void hookDelay();
    void hookMalformedBody();
    void hookFaults_data();
    void hookFaults();
    void heldRequestIsAnsweredOnceItsFaultIsCleared();
    void stopEndsADelayedRequest();

    void databaseFileSurvivesRestart();
    void commandLineServer();
    void https();
    void httpsRefusesUnusableCertificate();

  private:
    // Sends one request and blocks in a local event loop until it finishes or 15 s pass. A null
    // `token` leaves the Authorization header out, whereas an empty but non-null one sends "Bearer
    // " with nothing after it; tokenRefused needs both. An empty `contentType` leaves that header
    // out. `headers` is applied last, so its entries win over the ones set from the other
    // arguments.
    HttpReply send(const QByteArray& method, const QString& url, const QByteArray& body = {},
                   const QByteArray& contentType = "application/json", const QByteArray& token = {},
                   const std::optional<QSslConfiguration>& ssl = std::nullopt,
                   const QList<QPair<QByteArray, QByteArray>>& headers = {});
    HttpReply login(const QString& email, const QString& password);
    QByteArray loginToken(const QString& email);
    QString url(const QString& path) const {
        return QString::fromStdString(m_server->baseUrl()) + path;
    }

    std::unique_ptr<DemoServer> m_server;
    QNetworkAccessManager m_network;
};

// Sends as the app's request builders do: JSON headers and "Bearer " + token; `headers` replace
// or add headers.
HttpReply TestDemoServer::send(const QByteArray& method, const QString& url, const QByteArray& body,
                               const QByteArray& contentType, const QByteArray& token,
                               const std::optional<QSslConfiguration>& ssl,
                               const QList<QPair<QByteArray, QByteArray>>& headers) {
    QNetworkRequest request{QUrl(url)};
    if (!contentType.isEmpty()) {
        request.setRawHeader("Content-Type", contentType);
    }
    request.setRawHeader("Accept", "text/json");
    if (!token.isNull()) {
        request.setRawHeader("Authorization", "Bearer " + token);
    }
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name, value);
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
    result.etag = reply->rawHeader("ETag");
    result.contentEncoding = reply->rawHeader("Content-Encoding");
    reply->deleteLater();
    return result;
}

HttpReply TestDemoServer::login(const QString& email, const QString& password) {
    const QJsonObject body{{"email", email}, {"password", password}};
    return send("POST", url("/api/login"), QJsonDocument(body).toJson(QJsonDocument::Indented));
}

// Signs in over HTTP with the demo password, so each call adds a "login" to the request record and
// gets no token while a login failure is hooked in. issueTokenFor() makes a token without a
// request. The result is empty if the login is refused.
QByteArray TestDemoServer::loginToken(const QString& email) {
    const HttpReply reply = login(email, jardin::server::kDemoPassword);
    return reply.data().toObject().value("jwt").toString().toUtf8();
}

void TestDemoServer::initTestCase() {
    // Makes QStandardPaths answer with test folders in place of the user's; set before the server
    // is created, so that a path asked for from then on is a test one.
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
    // Runs after each data row as well as after each test function. A hook left on would fail
    // unrelated tests, and tests that count recorded requests, such as requestsAreRecorded, have
    // to start from an empty record.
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
    // The account is found whatever the case of the address, and the token must carry the
    // lower-case form: loginSucceeds compares the claim with email.toLower().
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
    // QJsonObject keeps its keys sorted, so this compares the full set of fields whatever order
    // the server wrote them in; an added or missing field fails.
    QCOMPARE(data.keys(), (QStringList{"id", "jwt", "message", "role", "success"}));
    QCOMPARE(data.value("success").toBool(), true);
    QCOMPARE(data.value("role").toString(), role);
    // Staff means a role other than "parent", compared without regard to case: "teacher" and
    // "admin" give true.
    QCOMPARE(data.value("role").toString().compare("parent", Qt::CaseInsensitive) != 0, staff);
    QCOMPARE(data.value("message").toString(), QString());
    const int id = data.value("id").toInt();
    QVERIFY(id > 0);

    // The token is an HS256 JWT signed with the configured secret, naming the user.
    const QByteArray jwt = data.value("jwt").toString().toUtf8();
    const QList<QByteArray> parts = jwt.split('.');
    QCOMPARE(parts.size(), 3);
    QCOMPARE(decodeJwtPart(parts[0]).value("alg").toString(), QString("HS256"));
    // The signature is worked out again from the first two parts as received, not from re-encoded
    // JSON, whose key order or spacing could differ.
    QCOMPARE(base64Url(hs256(parts[0] + '.' + parts[1], kSecret)), parts[2]);
    const QJsonObject payload = decodeJwtPart(parts[1]);
    QCOMPARE(payload.value("sub").toString(), QString::number(id));
    QCOMPARE(payload.value("email").toString(), email.toLower());
    QCOMPARE(payload.value("role").toString(), role);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QVERIFY(payload.value("exp").toInteger() > now + 3600);

    // ... and the server accepts it.
    const HttpReply counts =
        send("GET", url("/api/notifications/read?read=false"), {}, "application/json", jwt);
    QCOMPARE(counts.status, 200);
    QVERIFY(counts.errors().isEmpty());
}

void TestDemoServer::loginRefused_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // One text covers a wrong password and an unknown address, so the answer does not tell whether
    // an address is registered. An empty field is a different case with its own text, whichever of
    // the two fields is empty.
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
    QTest::newRow("empty address")
        << QByteArray(R"({"email":"","password":"jardin123"})") << missing;
}

void TestDemoServer::loginRefused() {
    QFETCH(QByteArray, body);
    QFETCH(QString, message);

    const HttpReply reply = send("POST", url("/api/login"), body);
    // A refused login is an ordinary answer: status 200, no entry in `errors`, and the outcome in
    // `success` and `message`. The defaults in toBool(true) and toInt(-1) are values that fail the
    // comparison, so a missing field is not taken for a refusal.
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.errors().isEmpty());
    const QJsonObject data = reply.data().toObject();
    QCOMPARE(data.value("success").toBool(true), false);
    QCOMPARE(data.value("message").toString(), message);
    QCOMPARE(data.value("jwt").toString(), QString());
    QCOMPARE(data.value("id").toInt(-1), 0);
}

void TestDemoServer::loginLimitsFailuresPerAccount() {
    // Needs a server of its own, since the limits are options set at construction and a one-minute
    // backoff on the shared server would lock this account out of later tests. A minute is far
    // longer than the test should take, so the lock does not lapse between two attempts.
    DemoServer::Options options;
    options.loginLimits.freeFailuresPerAccount = 2;
    options.loginLimits.firstBackoff = std::chrono::minutes(1);
    DemoServer server(options);
    QVERIFY(server.start());
    const auto attempt = [&](const char* email, const char* password) {
        const QJsonObject body{{"email", email}, {"password", password}};
        return send("POST", QString::fromStdString(server.baseUrl()) + "/api/login",
                    QJsonDocument(body).toJson())
            .data()
            .toObject();
    };
    const QString wrong = "Correo o contraseña incorrectos";
    // With 2 free failures the third wrong attempt is still answered as an ordinary one and starts
    // the backoff; the fourth attempt is the first to meet it. So three rounds give the usual
    // text.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(attempt("familia.perez@jardin.demo", "adivina").value("message").toString(),
                 wrong);
    }
    // Past the limit even the right password is refused, like a wrong one, with its own text.
    const QJsonObject throttled = attempt("familia.perez@jardin.demo", "jardin123");
    QCOMPARE(throttled.value("success").toBool(true), false);
    QCOMPARE(throttled.value("jwt").toString(), QString());
    QVERIFY2(throttled.value("message").toString().startsWith("Demasiados intentos"),
             qPrintable(throttled.value("message").toString()));
    // Other accounts are not affected.
    QCOMPARE(attempt("familia.gomez@jardin.demo", "jardin123").value("success").toBool(), true);
}

void TestDemoServer::loginLimitsFailuresPerAddress() {
    DemoServer::Options options;
    options.loginLimits.freeFailuresPerAddress = 3;
    options.loginLimits.firstBackoff = std::chrono::minutes(1);
    DemoServer server(options);
    QVERIFY(server.start());
    const auto attempt = [&](const QString& email, const char* password) {
        const QJsonObject body{{"email", email}, {"password", password}};
        return send("POST", QString::fromStdString(server.baseUrl()) + "/api/login",
                    QJsonDocument(body).toJson())
            .data()
            .toObject()
            .value("message")
            .toString();
    };
    // A family that has signed in from this address before.
    QCOMPARE(attempt("familia.perez@jardin.demo", "jardin123"), QString());
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(attempt(QString("nadie%1@jardin.demo").arg(i), "x"),
                 QString("Correo o contraseña incorrectos"));
    }
    QVERIFY(attempt("familia.gomez@jardin.demo", "jardin123").startsWith("Demasiados intentos"));
    QCOMPARE(attempt("familia.perez@jardin.demo", "jardin123"), QString());
}

// Requests that arrive together are counted before their passwords are checked, so no more of them
// are checked than one after another.
void TestDemoServer::loginLimitsParallelGuesses() {
    DemoServer server(DemoServer::Options{});
    QVERIFY(server.start());
    const QByteArray body =
        QJsonDocument(QJsonObject{{"email", "familia.perez@jardin.demo"}, {"password", "adivina"}})
            .toJson();
    constexpr int kGuesses = 40;
    std::vector<std::unique_ptr<QNetworkAccessManager>> clients;
    std::vector<QNetworkReply*> replies;
    int finished = 0;
    QEventLoop loop;
    for (int i = 0; i < kGuesses; ++i) {
        clients.push_back(std::make_unique<QNetworkAccessManager>());
        QNetworkRequest request(QUrl(QString::fromStdString(server.baseUrl()) + "/api/login"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = clients.back()->post(request, body);
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
            if (++finished == kGuesses) {
                loop.quit();
            }
        });
        replies.push_back(reply);
    }
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    QCOMPARE(finished, kGuesses);

    QVERIFY2(server.loginChecks() <= 6, qPrintable(QString::number(server.loginChecks())));
    int wrong = 0;
    for (QNetworkReply* reply : replies) {
        const QString message = QJsonDocument::fromJson(reply->readAll())
                                    .object()
                                    .value("operations")
                                    .toArray()
                                    .at(0)
                                    .toObject()
                                    .value("data")
                                    .toObject()
                                    .value("message")
                                    .toString();
        if (message == "Correo o contraseña incorrectos") {
            ++wrong;
        } else if (reply->error() == QNetworkReply::NoError) {
            QCOMPARE(message, QString("Demasiados intentos fallidos. Espera unos minutos y vuelve "
                                      "a intentarlo"));
        }
    }
    QCOMPARE(std::size_t(wrong), server.loginChecks());
}

void TestDemoServer::tokenRefused_data() {
    QTest::addColumn<QByteArray>("token");  // null = no Authorization header at all

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray valid = makeJwt(hs256Header(), claims(1, now + 3600), kSecret);
    const QList<QByteArray> validParts = valid.split('.');

    QJsonObject otherUser = claims(2, now + 3600);
    // The payload now names user 2 but the signature was made over the payload of user 1.
    // Accepting it would mean that the server reads claims without checking the signature.
    const QByteArray tampered = validParts[0] + '.' +
                                base64Url(QJsonDocument(otherUser).toJson(QJsonDocument::Compact)) +
                                '.' + validParts[2];
    // Says in its own header that it is not signed and ends in a dot with an empty third part. The
    // server must hold to its own algorithm and not take the token's word for it.
    const QByteArray unsignedToken =
        base64Url(R"({"alg":"none","typ":"JWT"})") + '.' +
        base64Url(QJsonDocument(claims(1, now + 3600)).toJson(QJsonDocument::Compact)) + '.';

    QTest::newRow("no header") << QByteArray();
    QTest::newRow("empty bearer") << QByteArray("");
    QTest::newRow("two spaces") << " " + valid;
    QTest::newRow("scheme in lower case") << QByteArray("\b") + valid;
    QTest::newRow("not a token") << QByteArray("abc.def");
    QTest::newRow("other secret") << makeJwt(hs256Header(), claims(1, now + 3600), "guess");
    QTest::newRow("expired") << makeJwt(hs256Header(), claims(1, now - 5), kSecret);
    QTest::newRow("payload changed") << tampered;
    QTest::newRow("alg none") << unsignedToken;
    // Signed with the right secret and not expired; only the user id has no account. The e-mail in
    // the claims is a registered one, so the server has to go by `sub`.
    QTest::newRow("unknown user") << makeJwt(hs256Header(), claims(999, now + 3600), kSecret);
}

void TestDemoServer::tokenRefused() {
    QFETCH(QByteArray, token);

    const QList<std::pair<QByteArray, QString>> requests = {
        {"GET", "/api/notifications/read?read=false"},
        {"GET", "/api/post?fromdate=637500000000000000&amount=5"},
        {"POST", "/api/firebase/fcm"}};
    // A control first: the same kind of token, correctly made, is accepted.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QByteArray good = makeJwt(hs256Header(), claims(1, now + 3600), kSecret);
    for (const auto& [method, path] : requests) {
        const QByteArray body = method == "POST" ? R"({"FcmToken":"x"})" : "";
        QCOMPARE(send(method, url(path), body, "application/json", good).status, 200);
    }
    m_server->clearReceivedRequests();

    for (const auto& [method, path] : requests) {
        const QByteArray body = method == "POST" ? R"({"FcmToken":"y"})" : "";
        const HttpReply reply = send(method, url(path), body, "application/json", token);
        QCOMPARE(reply.status, 401);
        QCOMPARE(reply.errors().size(), 1);
        QVERIFY(!reply.errors().at(0).toObject().value("message").toString().isEmpty());
    }
    // The refused uploads sent "y", so finding "x" alone shows that a 401 stops the operation
    // before it stores anything. The control sends "x" again in each data row, which stays a
    // single entry.
    QCOMPARE(m_server->pushTokensFor("familia.gomez@jardin.demo"), std::vector<std::string>{"x"});
}

void TestDemoServer::issuedTokenForTests() {
    // Issued for an address without a login or an HTTP request; the server takes the token as it
    // would one from a login, and an address with no account gives an empty string.
    const std::string token = m_server->issueTokenFor("familia.perez@jardin.demo");
    QVERIFY(!token.empty());
    const HttpReply reply = send("GET", url("/api/post?fromdate=1&amount=5"), {},
                                 "application/json", QByteArray::fromStdString(token));
    QCOMPARE(reply.status, 200);
    QVERIFY(m_server->issueTokenFor("nadie@jardin.demo").empty());
}

void TestDemoServer::pathsMatchTheAppConfiguration() {
    const QJsonObject config = appConfiguration();
    const QJsonArray entries = config.value("rawServiceURL").toArray();
    const QJsonArray environments = config.value("environmentsToAim").toArray();
    QCOMPARE(entries.size(), 45);
    QCOMPARE(static_cast<qsizetype>(jardin::server::operationPaths().size()), entries.size());
    QCOMPARE(environments.size(), 2);  // development and production

    for (const auto& environment : environments) {
        const QString base = environment.toObject().value("serviceURL").toString();
        for (const auto& value : entries) {
            const QJsonObject entry = value.toObject();
            const QString name = entry.value("name").toString();
            // The URL the app resolves: base and path, as the client concatenates them.
            const QUrl resolved(base + entry.value("url").toString());
            const auto& paths = jardin::server::operationPaths();
            const auto served = std::find_if(paths.begin(), paths.end(), [&](const auto& route) {
                return route.operation == name.toStdString();
            });
            QVERIFY2(served != paths.end(), qPrintable(name));
            QCOMPARE(served->service, entry.value("service").toInt());
            QCOMPARE(resolved.path(), QString::fromStdString(served->path));
            QCOMPARE(resolved.query(QUrl::FullyEncoded),
                     QString::fromStdString(served->queryTemplate));
        }
    }
}

void TestDemoServer::operationsAcceptExactlyTheirDeclaration_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("accept");
    QTest::addColumn<int>("status");

    // The refused rows vary a request of the kind accepted in the first ones: the verb, the name,
    // spelling or number of parameters, the form of the body, its fields, the Content-Type or the
    // Accept header. 405 is for a wrong verb on a known path and 400 for the rest.
    const QByteArray login = R"({"email":"familia.gomez@jardin.demo","password":"jardin123"})";
    const QByteArray json = "application/json";
    const QByteArray form = "application/x-www-form-urlencoded";
    const QByteArray accept = "text/json";
    // What the app sends is answered.
    QTest::newRow("login") << QByteArray("POST") << "/api/login" << login << json << accept << 200;
    QTest::newRow("login without Accept")
        << QByteArray("POST") << "/api/login" << login << json << QByteArray() << 200;
    QTest::newRow("post") << QByteArray("GET") << "/api/post?fromdate=638451936000000000&amount=5"
                          << QByteArray() << json << accept << 200;
    QTest::newRow("gallery") << QByteArray("GET")
                             << "/api/gallery?fromDate=638451936000000000&amount=1000"
                             << QByteArray() << json << accept << 200;
    QTest::newRow("notifications") << QByteArray("GET") << "/api/notifications/read?read=true"
                                   << QByteArray() << json << accept << 200;
    QTest::newRow("firebaseFCM") << QByteArray("POST") << "/api/firebase/fcm"
                                 << QByteArray(R"({"FcmToken":"t"})") << json << accept << 200;
    // Anything else is refused.
    QTest::newRow("login by GET") << QByteArray("GET") << "/api/login" << QByteArray() << json
                                  << accept << 405;
    QTest::newRow("login as a form")
        << QByteArray("POST") << "/api/login"
        << QByteArray("email=familia.gomez%40jardin.demo&password=jardin123") << form << accept
        << 400;
    // The body is complete and well formed, so the 400 is about the query. Were the parameter
    // merely ignored, the wrong password "x" in the body would give 200 with a refused login, as
    // in loginRefused.
    QTest::newRow("login password in the query")
        << QByteArray("POST") << "/api/login?password=jardin123"
        << QByteArray(R"({"email":"familia.gomez@jardin.demo","password":"x"})") << json << accept
        << 400;
    QTest::newRow("login as text")
        << QByteArray("POST") << "/api/login" << login << QByteArray("text/plain") << accept << 400;
    QTest::newRow("login without Content-Type")
        << QByteArray("POST") << "/api/login" << login << QByteArray() << accept << 400;
    QTest::newRow("login extra field")
        << QByteArray("POST") << "/api/login"
        << QByteArray(
               R"({"email":"familia.gomez@jardin.demo","password":"jardin123","admin":true})")
        << json << accept << 400;
    QTest::newRow("login password not text")
        << QByteArray("POST") << "/api/login"
        << QByteArray(R"({"email":"familia.gomez@jardin.demo","password":123})") << json << accept
        << 400;
    QTest::newRow("login without password")
        << QByteArray("POST") << "/api/login"
        << QByteArray(R"({"email":"familia.gomez@jardin.demo"})") << json << accept << 400;
    QTest::newRow("login body a list")
        << QByteArray("POST") << "/api/login" << QByteArray("[]") << json << accept << 400;
    QTest::newRow("login wants HTML")
        << QByteArray("POST") << "/api/login" << login << json << QByteArray("text/html") << 400;
    QTest::newRow("post without parameters")
        << QByteArray("GET") << "/api/post" << QByteArray() << json << accept << 400;
    QTest::newRow("post placeholders left")
        << QByteArray("GET") << "/api/post?DATE&AMOUNT" << QByteArray() << json << accept << 400;
    // Parameter names go by case and differ between operations: the wall takes `fromdate`, the
    // gallery `fromDate`. Each has a row with the other's spelling.
    QTest::newRow("post fromDate misspelled")
        << QByteArray("GET") << "/api/post?fromDate=638451936000000000&amount=5" << QByteArray()
        << json << accept << 400;
    QTest::newRow("post amount not a number")
        << QByteArray("GET") << "/api/post?fromdate=638451936000000000&amount=cinco" << QByteArray()
        << json << accept << 400;
    QTest::newRow("post amount twice")
        << QByteArray("GET") << "/api/post?fromdate=638451936000000000&amount=5&amount=6"
        << QByteArray() << json << accept << 400;
    QTest::newRow("post by POST") << QByteArray("POST")
                                  << "/api/post?fromdate=638451936000000000&amount=5"
                                  << QByteArray("{}") << json << accept << 405;
    QTest::newRow("post with a body")
        << QByteArray("GET") << "/api/post?fromdate=638451936000000000&amount=5" << QByteArray("{}")
        << json << accept << 400;
    QTest::newRow("gallery fromdate misspelled")
        << QByteArray("GET") << "/api/gallery?fromdate=638451936000000000&amount=5" << QByteArray()
        << json << accept << 400;
    QTest::newRow("gallery without amount")
        << QByteArray("GET") << "/api/gallery?fromDate=638451936000000000" << QByteArray() << json
        << accept << 400;
    QTest::newRow("notifications read=yes")
        << QByteArray("GET") << "/api/notifications/read?read=yes" << QByteArray() << json << accept
        << 400;
    QTest::newRow("notifications without read")
        << QByteArray("GET") << "/api/notifications/read" << QByteArray() << json << accept << 400;
    QTest::newRow("notifications form type")
        << QByteArray("GET") << "/api/notifications/read?read=true" << QByteArray() << form
        << accept << 400;
    QTest::newRow("firebaseFCM as a form") << QByteArray("POST") << "/api/firebase/fcm"
                                           << QByteArray("FcmToken=t") << form << accept << 400;
    QTest::newRow("firebaseFCM misspelled")
        << QByteArray("POST") << "/api/firebase/fcm" << QByteArray(R"({"fcmToken":"t"})") << json
        << accept << 400;
    QTest::newRow("firebaseFCM by PUT")
        << QByteArray("PUT") << "/api/firebase/fcm" << QByteArray(R"({"FcmToken":"t"})") << json
        << accept << 405;
}

void TestDemoServer::operationsAcceptExactlyTheirDeclaration() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, accept);
    QFETCH(int, status);

    // The token is valid in each row, so a refusal is not about the session; the login gets it as
    // well and must not mind.
    const QByteArray token =
        QByteArray::fromStdString(m_server->issueTokenFor("familia.gomez@jardin.demo"));
    // The Accept value replaces the one send() sets by itself. In the row without Accept it is
    // null, which makes Qt drop the header.
    const HttpReply reply =
        send(method, url(path), body, contentType, token, std::nullopt, {{"Accept", accept}});
    QCOMPARE(reply.status, status);
    // Errors keep the same envelope as good answers, with one entry in `errors`, so a client can
    // parse both the same way.
    QVERIFY2(reply.envelope().value("operations").isArray(), reply.body.constData());
    if (status == 200) {
        QVERIFY2(reply.errors().isEmpty(), reply.body.constData());
    } else {
        QCOMPARE(reply.errors().size(), 1);
        QVERIFY(!reply.errors().at(0).toObject().value("message").toString().isEmpty());
        QVERIFY(reply.data().isNull());
    }
}

void TestDemoServer::undeclaredOperationsAnswer501() {
    // An administrator's token, so that a missing role or session cannot answer first.
    const QByteArray token = loginToken("director.luis@jardin.demo");
    const auto declared = m_server->declaredOperations();
    // If nothing were declared, a server answering 501 to everything would pass the loop below.
    QVERIFY(declared.size() >= 5);
    for (const auto& route : jardin::server::operationPaths()) {
        if (std::find(declared.begin(), declared.end(), route.operation) != declared.end()) {
            continue;
        }
        for (const QByteArray method : {"GET", "POST"}) {
            // The path goes out without its query and with either verb, so 501 has to come before
            // the checks that give 400 or 405.
            const HttpReply reply = send(method, url(QString::fromStdString(route.path)), {},
                                         "application/json", token);
            QVERIFY2(reply.status == 501, route.operation.c_str());
            QCOMPARE(reply.errors().size(), 1);
            QVERIFY(reply.data().isNull());
        }
    }
}

void TestDemoServer::sessionsEndByLifetimeAndByRevocation() {
    const auto status = [&](const QByteArray& token) {
        return send("GET", url("/api/notifications/read?read=false"), {}, "application/json", token)
            .status;
    };
    // Tokens count whole seconds: one of 3 s is valid for 2 s at least.
    m_server->setTokenLifetime(3);
    const QByteArray brief = loginToken("familia.gomez@jardin.demo");
    QCOMPARE(status(brief), 200);
    // Set before the second login: a lifetime applies to tokens issued from then on, and the brief
    // one keeps its own end. The shared server keeps the one-day value for the tests that follow.
    m_server->setTokenLifetime(86400);
    const QByteArray lasting = loginToken("familia.perez@jardin.demo");
    // With the time of issue rounded down, 4.1 s later the clock reads at least 4 whole seconds
    // more, beyond the 3 the token lasts. For example, issued at 100.9 it counts as 100 and ends
    // at 103, and the check comes at 105.
    QTest::qWait(4100);
    QCOMPARE(status(brief), 401);
    QCOMPARE(status(lasting), 200);

    // Ends tokens already issued, whatever their `exp`, but not the accounts: a new login works at
    // once. Tests after this one must therefore get their own token and not reuse one kept from
    // before.
    m_server->revokeSessions();
    QCOMPARE(status(lasting), 401);
    QCOMPARE(status(loginToken("familia.perez@jardin.demo")), 200);
}

void TestDemoServer::logoutRevokesItsTokenOnly() {
    const auto status = [&](const QByteArray& token) {
        return send("GET", url("/api/notifications/read?read=false"), {}, "application/json", token)
            .status;
    };
    const auto logout = [&](const QByteArray& token) {
        return send("POST", url("/api/logout"), "{}", "application/json", token);
    };
    // Two logins of one account within a second: a phone and a tablet.
    const QByteArray phone = loginToken("familia.gomez@jardin.demo");
    const QByteArray tablet = loginToken("familia.gomez@jardin.demo");
    QVERIFY(phone != tablet);
    QCOMPARE(status(phone), 200);

    const HttpReply done = logout(phone);
    QCOMPARE(done.status, 200);
    QCOMPARE(done.data(), QJsonValue(true));
    QCOMPARE(status(phone), 401);
    QCOMPARE(logout(phone).status, 401);
    QCOMPARE(status(tablet), 200);
    QCOMPARE(logout(QByteArray()).status, 401);
}

void TestDemoServer::staffOnlyOperationsCheckTheRole() {
    using namespace jardin::server;
    DemoServer::Options options;
    options.moreOperations = [](OperationRegistry& registry) {
        registry.add(
            "getTeacherPost",
            OperationDeclaration{
                .method = "GET", .access = Access::Staff, .handler = [](OperationContext& context) {
                    return dataResult("Text", context.user->email);
                }});
    };
    DemoServer server(options);
    QVERIFY(server.start());
    const QString path = QString::fromStdString(server.baseUrl()) + "/api/teacher/posts";
    const auto asUser = [&](const char* email) {
        return send("GET", path, {}, "application/json",
                    QByteArray::fromStdString(server.issueTokenFor(email)));
    };
    const HttpReply family = asUser("familia.gomez@jardin.demo");
    QCOMPARE(family.status, 403);
    QCOMPARE(family.errors().size(), 1);
    const HttpReply teacher = asUser("maestra.ana@jardin.demo");
    QCOMPARE(teacher.status, 200);
    QCOMPARE(teacher.data().toString(), QString("maestra.ana@jardin.demo"));
    QCOMPARE(send("GET", path).status, 401);
}

namespace {
// The staff list's record titled `title`, or an empty object.
QJsonObject conversationTitled(const QJsonArray& list, const QString& title) {
    // The first match wins. A title that is not there gives an empty object, which the callers
    // check with isEmpty() before they use an id from it.
    for (const QJsonValue& value : list)
        if (value.toObject().value("title").toString() == title)
            return value.toObject();
    return {};
}
}  // namespace

void TestDemoServer::staffConversationsListGroupsAndDefaults() {
    const QByteArray ana = loginToken("maestra.ana@jardin.demo");
    const HttpReply list =
        send("GET", url("/api/teacher/conversations"), {}, "application/json", ana);
    QCOMPARE(list.status, 200);
    const QJsonArray conversations = list.data().toObject().value("generalConversations").toArray();
    QStringList defaults;
    for (const QJsonValue& value : conversations) {
        const QJsonObject conversation = value.toObject();
        // `seen` has to be present in each record; contains() tells a false from a missing field,
        // which value() with toBool() would not.
        QVERIFY(conversation.value("lastMessage").toObject().contains("seen"));
        if (conversation.value("isDefault").toBool())
            defaults
                << conversation.value("initialMessage").toObject().value("receiverName").toString();
    }
    // The families' standing conversations name the family, whoever wrote first.
    QCOMPARE(defaults.size(), 2);
    QVERIFY2(defaults.contains("Carolina Gómez"), qPrintable(defaults.join('|')));
    // Sent to two families at once: one record, answered by one of them and not yet read.
    const QJsonObject museum = conversationTitled(conversations, "Salida al museo");
    QVERIFY(!museum.isEmpty());
    QVERIFY(!museum.value("isDefault").toBool());
    QVERIFY(museum.value("newMessage").toBool());
    QCOMPARE(museum.value("lastMessage").toObject().value("text").toString(),
             QString("Autorización firmada, gracias."));
    QVERIFY(!museum.value("lastMessage").toObject().value("seen").toBool());
    QVERIFY(museum.value("initialMessage").toObject().value("receiverId").toInt() > 0);

    const QString id = QString::number(museum.value("id").toInt());
    const HttpReply info =
        send("GET", url("/api/teacher/conversation?id=" + id), {}, "application/json", ana);
    QCOMPARE(info.status, 200);
    const QJsonObject details = info.data().toObject().value("details").toArray().at(0).toObject();
    QCOMPARE(details.value("id").toInt(), museum.value("id").toInt());
    QCOMPARE(details.value("creationDate").toString(), museum.value("creationDate").toString());
    QStringList groups;
    // The keys `recievers` and `usersRecievers` are spelled this way in the server's answer, and
    // another spelling would read as an empty list.
    for (const QJsonValue& receiver : details.value("recievers").toArray())
        groups << receiver.toObject().value("name").toString();
    QCOMPARE(groups, QStringList({"Sala Amarilla", "Sala Verde"}));
    const QJsonArray users = details.value("usersRecievers").toArray();
    QCOMPARE(users.size(), 2);
    // Each family has its own conversation behind the shared record. The record carries the id of
    // the first; the second has a different one, which the request at the end uses.
    QCOMPARE(users.at(0).toObject().value("conversationId").toInt(), museum.value("id").toInt());
    QVERIFY(users.at(1).toObject().value("conversationId").toInt() != museum.value("id").toInt());
    // One family has read the teacher's message, the other not.
    QVERIFY(users.at(0).toObject().value("seen").toBool() !=
            users.at(1).toObject().value("seen").toBool());
    // Asked by a member's conversation, the whole conversation answers.
    const QString member = QString::number(users.at(1).toObject().value("conversationId").toInt());
    const HttpReply byMember =
        send("GET", url("/api/teacher/conversation?id=" + member), {}, "application/json", ana);
    QCOMPARE(byMember.data().toObject().value("details").toArray().at(0).toObject().value("id"),
             details.value("id"));
}

void TestDemoServer::singleConversationInfoRefuses_data() {
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("status");
    // The teacher's "Salida al museo" stands for the id (ID below).
    QTest::newRow("wrong parameter name") << "maestra.ana@jardin.demo"
                                          << "conversationID=ID" << 400;
    QTest::newRow("id not a number") << "maestra.ana@jardin.demo"
                                     << "id=museo" << 400;
    QTest::newRow("no parameter") << "maestra.ana@jardin.demo"
                                  << "" << 400;
    QTest::newRow("family token") << "familia.rojas@jardin.demo"
                                  << "id=ID" << 403;
    // 404 and not 403: the caller may use the operation but gets the same answer as for an id that
    // does not exist, so it does not learn that the conversation is there.
    QTest::newRow("another staff member's") << "director.luis@jardin.demo"
                                            << "id=ID" << 404;
    QTest::newRow("unknown id") << "maestra.ana@jardin.demo"
                                << "id=999999" << 404;
}

void TestDemoServer::singleConversationInfoRefuses() {
    QFETCH(QString, caller);
    QFETCH(QString, query);
    QFETCH(int, status);
    const HttpReply list = send("GET", url("/api/teacher/conversations"), {}, "application/json",
                                loginToken("maestra.ana@jardin.demo"));
    const QJsonObject museum = conversationTitled(
        list.data().toObject().value("generalConversations").toArray(), "Salida al museo");
    QVERIFY(!museum.isEmpty());
    // The replace goes by case: in "id=ID" only the value changes, to something like "id=12".
    query.replace("ID", QString::number(museum.value("id").toInt()));
    const HttpReply reply = send("GET", url("/api/teacher/conversation?" + query), {},
                                 "application/json", loginToken(caller));
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.errors().size(), 1);
    QVERIFY(!reply.errors().at(0).toObject().value("message").toString().isEmpty());
    QVERIFY(reply.data().isNull());
}

void TestDemoServer::createUserAnswers_data() {
    QTest::addColumn<QString>("as");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("status");

    const QByteArray json = "application/json";
    // Upper-case letters and a space after the address on purpose: it must come back trimmed and
    // in lower case.
    const QByteArray full =
        R"({"name":"Marta Ruiz","email":"Marta.Ruiz@jardin.demo ","phone":"600111222",)"
        R"("course":"Sala 3","notes":"Llega en bus"})";
    const QByteArray mandatoryOnly =
        R"({"name":"Juan Paz","email":"juan.paz@jardin.demo","phone":"600333444"})";
    QTest::newRow("administrator, every field")
        << "director.luis@jardin.demo" << full << json << 200;
    QTest::newRow("administrator, mandatory fields")
        << "director.luis@jardin.demo" << mandatoryOnly << json << 200;
    // The bodies of the two forbidden rows are complete and use an address no other row uses, so
    // neither 400 nor 409 could stand in for the refusal by role.
    QTest::newRow("teacher") << "maestra.ana@jardin.demo"
                             << QByteArray(R"({"name":"A","email":"a1@jardin.demo","phone":"1"})")
                             << json << 403;
    QTest::newRow("family") << "familia.gomez@jardin.demo"
                            << QByteArray(R"({"name":"A","email":"a2@jardin.demo","phone":"1"})")
                            << json << 403;
    QTest::newRow("e-mail in use, other case")
        << "director.luis@jardin.demo"
        << QByteArray(R"({"name":"A","email":"FAMILIA.GOMEZ@jardin.demo","phone":"1"})") << json
        << 409;
    QTest::newRow("no phone") << "director.luis@jardin.demo"
                              << QByteArray(R"({"name":"A","email":"a3@jardin.demo"})") << json
                              << 400;
    QTest::newRow("blank name") << "director.luis@jardin.demo"
                                << QByteArray(
                                       R"({"name":"  ","email":"a4@jardin.demo","phone":"1"})")
                                << json << 400;
    QTest::newRow("e-mail without @")
        << "director.luis@jardin.demo"
        << QByteArray(R"({"name":"A","email":"a5.jardin.demo","phone":"1"})") << json << 400;
    // An undeclared `role` is refused and not silently ignored, so a caller cannot take the new
    // account for an administrator's.
    QTest::newRow("undeclared field")
        << "director.luis@jardin.demo"
        << QByteArray(R"({"name":"A","email":"a6@jardin.demo","phone":"1","role":"admin"})") << json
        << 400;
    QTest::newRow("as a form") << "director.luis@jardin.demo"
                               << QByteArray("name=A&email=a7%40jardin.demo&phone=1")
                               << QByteArray("application/x-www-form-urlencoded") << 400;
}

void TestDemoServer::createUserAnswers() {
    QFETCH(QString, as);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(int, status);
    const HttpReply reply =
        send("POST", url("/api/users/create"), body, contentType, loginToken(as));
    QCOMPARE(reply.status, status);
    if (status != 200) {
        QCOMPARE(reply.errors().size(), 1);
        QVERIFY(reply.data().isNull());
        return;
    }
    QVERIFY(reply.errors().isEmpty());
    QCOMPARE(reply.firstOperation().value("dataType").toString(), QString("CreatedUser"));
    const QJsonObject created = reply.data().toObject();
    QVERIFY(created.value("id").toInt() > 0);
    const QString email = created.value("email").toString();
    QCOMPARE(email,
             QJsonDocument::fromJson(body).object().value("email").toString().trimmed().toLower());
    // The server makes the password itself and hands it over in this answer; only its length is
    // fixed here.
    QCOMPARE(created.value("password").toString().size(), 12);
    // The same address a second time is refused.
    QCOMPARE(send("POST", url("/api/users/create"), body, contentType, loginToken(as)).status, 409);
}

namespace {

QByteArray userBody(const QByteArray& name, const QByteArray& email, const QByteArray& phone,
                    const QByteArray& notes = "") {
    return R"({"name":")" + name + R"(","email":")" + email + R"(","phone":")" + phone +
           R"(","notes":")" + notes + R"("})";
}

QByteArray familyPost(const QByteArray& title, const QByteArray& description) {
    return "Title=" + QUrl::toPercentEncoding(title) +
           "&Description=" + QUrl::toPercentEncoding(description) + "&CreationTime=1";
}

}  // namespace

void TestDemoServer::typedFieldsAreBounded_data() {
    QTest::addColumn<QString>("as");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("refusal");  // null: accepted

    const QString admin = "director.luis@jardin.demo";
    const QString family = "familia.gomez@jardin.demo";
    const QString users = "/api/users/create";
    const QString posts = "/api/parent/post/create";
    const QByteArray json = "application/json";
    const QByteArray form = "application/x-www-form-urlencoded";
    QTest::newRow("name of 200 characters")
        << admin << users << userBody(QString(200, u'á').toUtf8(), "b1@jardin.demo", "600") << json
        << QString();
    QTest::newRow("name of 201 characters")
        << admin << users << userBody(QByteArray(201, 'a'), "b2@jardin.demo", "600") << json
        << "El campo name admite como mucho 200 caracteres";
    QTest::newRow("e-mail with NUL")
        << admin << users << userBody("Ana", "b4@jardin.demo\\u0000", "600") << json
        << "El campo email tiene caracteres no admitidos";
    QTest::newRow("e-mail with a right-to-left override")
        << admin << users << userBody("Ana", "b5@\\u202Ejardin.demo", "600") << json
        << "El campo email tiene caracteres no admitidos";
    QTest::newRow("phone of 41 characters")
        << admin << users << userBody("Ana", "b6@jardin.demo", QByteArray(41, '6')) << json
        << "El campo phone admite como mucho 40 caracteres";
    QTest::newRow("notes over lines")
        << admin << users << userBody("Ana", "b7@jardin.demo", "600", "Alergia:\\n\\tpolen") << json
        << QString();
    QTest::newRow("post of 20 000 characters over lines")
        << family << posts
        << familyPost("Excursión", QByteArray(9'999, 'a') + "\r\n" + QByteArray(9'999, 'b')) << form
        << QString();
    QTest::newRow("post of 20 001 characters")
        << family << posts << familyPost("Excursión", QByteArray(20'001, 'a')) << form
        << "El campo Description admite como mucho 20000 caracteres";
    QTest::newRow("title with a control character")
        << family << posts << familyPost("Excursi\x01n", "Hola") << form
        << "El campo Title tiene caracteres no admitidos";
    QTest::newRow("title with a line break")
        << family << posts << familyPost("Excursión\nal parque", "Hola") << form
        << "El campo Title tiene caracteres no admitidos";
    QTest::newRow("title that is not UTF-8")
        << family << posts << QByteArray("Title=Excursi%F3n&Description=Hola&CreationTime=1")
        << form << "El campo Title tiene caracteres no admitidos";
}

// What a person types is stored within generous lengths, without characters nobody types.
void TestDemoServer::typedFieldsAreBounded() {
    QFETCH(QString, as);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, refusal);
    const HttpReply reply = send("POST", url(path), body, contentType, loginToken(as));
    if (refusal.isNull()) {
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.errors().isEmpty());
        return;
    }
    QCOMPARE(reply.status, 400);
    QCOMPARE(reply.errors().size(), 1);
    QCOMPARE(reply.errors().at(0).toObject().value("message").toString(), refusal);
}

namespace {

// A StudentSave body for putInfoChild; `change` edits it before it is written.
QByteArray studentSave(int id, const std::function<void(QJsonObject&)>& change = {}) {
    // A complete body with each key the server asks for, in the spelling it asks for: the rows
    // below that drop a key, add one or write `Birthdate` expect 400. `change` works on an object
    // made for this call, so rows cannot affect each other.
    QJsonObject body{{"Id", id},
                     {"Name", "Emilia"},
                     {"Surname", "Rojas"},
                     {"Birdthdate", "2021-07-30"},
                     {"Rut", ""},
                     {"Allergies", "Ninguna"},
                     {"Medecines", ""},
                     {"Diagnosis", ""},
                     {"SchoolInsurance", ""},
                     {"Observations", ""},
                     {"AuthorizedGuardian", ""},
                     {"CourseId", 2},
                     {"JardinId", 1},
                     {"Retiro", "Andrea Rojas"}};
    if (change)
        change(body);
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

// Children ids follow the order they are seeded in: Sofía 1, Mateo 2, Valentina 3, Tomás 4,
// Emilia 5; Lucas, of the other kindergarten, 6.
constexpr int kEmiliaId = 5;
constexpr int kLucasId = 6;
// An account id and not a child's, counted separately from the ids above; the first child's
// `fatherId` is expected to be this one.
constexpr int kGomezId = 1;

}  // namespace

void TestDemoServer::coursesAndChildOperations_data() {
    QTest::addColumn<QString>("as");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    const QString teacher = "maestra.ana@jardin.demo";
    const QString family = "familia.gomez@jardin.demo";
    const QString otherTeacher = "maestra.rosa@encinas.demo";
    // The accepted body; the rows that reuse it unchanged differ only in caller, verb or query, so
    // their refusal comes from that.
    const QByteArray save = studentSave(kEmiliaId);
    QTest::newRow("courses") << teacher << QByteArray("GET") << "/api/courses" << QByteArray()
                             << 200;
    QTest::newRow("courses by POST")
        << teacher << QByteArray("POST") << "/api/courses" << QByteArray("{}") << 405;
    QTest::newRow("courses with a parameter")
        << teacher << QByteArray("GET") << "/api/courses?id=1" << QByteArray() << 400;
    QTest::newRow("courses for a family")
        << family << QByteArray("GET") << "/api/courses" << QByteArray() << 403;
    QTest::newRow("full profile") << family << QByteArray("GET") << "/api/parent/full"
                                  << QByteArray() << 200;
    QTest::newRow("full profile with a parameter")
        << family << QByteArray("GET") << "/api/parent/full?id=1" << QByteArray() << 400;
    QTest::newRow("full profile by PUT")
        << family << QByteArray("PUT") << "/api/parent/full" << QByteArray("{}") << 405;
    QTest::newRow("guardian for staff")
        << teacher << QByteArray("GET") << "/api/parent?id=1" << QByteArray() << 200;
    QTest::newRow("guardian of another kindergarten")
        << otherTeacher << QByteArray("GET") << "/api/parent?id=1" << QByteArray() << 403;
    // The id exists but belongs to staff; asking for it as a guardian is refused with 403, as for
    // a family of another kindergarten.
    QTest::newRow("staff member as guardian")
        << teacher << QByteArray("GET") << "/api/parent?id=4" << QByteArray() << 403;
    QTest::newRow("another family")
        << family << QByteArray("GET") << "/api/parent?id=2" << QByteArray() << 403;
    QTest::newRow("save") << teacher << QByteArray("PUT") << "/api/child" << save << 200;
    QTest::newRow("save by POST") << teacher << QByteArray("POST") << "/api/child" << save << 405;
    QTest::newRow("save by a family") << family << QByteArray("PUT") << "/api/child" << save << 403;
    QTest::newRow("save another kindergarten's child")
        << teacher << QByteArray("PUT") << "/api/child" << studentSave(kLucasId) << 403;
    QTest::newRow("save from another kindergarten")
        << otherTeacher << QByteArray("PUT") << "/api/child" << save << 403;
    QTest::newRow("save with a parameter")
        << teacher << QByteArray("PUT") << "/api/child?id=5" << save << 400;
    QTest::newRow("save without a key")
        << teacher << QByteArray("PUT") << "/api/child"
        << studentSave(kEmiliaId, [](QJsonObject& b) { b.remove("Retiro"); }) << 400;
    // The server's key is `Birdthdate`, so this body has one key missing and one unknown.
    QTest::newRow("save a key spelled right")
        << teacher << QByteArray("PUT") << "/api/child"
        << studentSave(kEmiliaId,
                       [](QJsonObject& b) {
                           b.remove("Birdthdate");
                           b.insert("Birthdate", "2021-07-30");
                       })
        << 400;
    QTest::newRow("save an extra key")
        << teacher << QByteArray("PUT") << "/api/child"
        << studentSave(kEmiliaId, [](QJsonObject& b) { b.insert("Notes", ""); }) << 400;
    // QJsonValue() is a JSON null. The key is there, but a care field with nothing in it has to be
    // sent as "", as studentSave() does.
    QTest::newRow("save a null") << teacher << QByteArray("PUT") << "/api/child"
                                 << studentSave(
                                        kEmiliaId,
                                        [](QJsonObject& b) { b.insert("Allergies", QJsonValue()); })
                                 << 400;
    QTest::newRow("save the id as text")
        << teacher << QByteArray("PUT") << "/api/child"
        << studentSave(kEmiliaId, [](QJsonObject& b) { b.insert("Id", "5"); }) << 400;
    QTest::newRow("save a text as a number")
        << teacher << QByteArray("PUT") << "/api/child"
        << studentSave(kEmiliaId, [](QJsonObject& b) { b.insert("Allergies", 3); }) << 400;
    QTest::newRow("save a day-first date")
        << teacher << QByteArray("PUT") << "/api/child"
        << studentSave(kEmiliaId, [](QJsonObject& b) { b.insert("Birdthdate", "30/07/2021"); })
        << 400;
    // Has the right form, year first, but February has no 30th day: the date is checked against
    // the calendar and not only by pattern.
    QTest::newRow("save a day that does not exist")
        << teacher << QByteArray("PUT") << "/api/child"
        << studentSave(kEmiliaId, [](QJsonObject& b) { b.insert("Birdthdate", "2021-02-30"); })
        << 400;
    QTest::newRow("save as a form")
        << teacher << QByteArray("PUT") << "/api/child" << QByteArray("Id=5") << 400;
}

void TestDemoServer::coursesAndChildOperations() {
    QFETCH(QString, as);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    const QByteArray token = QByteArray::fromStdString(m_server->issueTokenFor(as.toStdString()));
    QVERIFY(!token.isEmpty());
    // The type follows the body, so the rows need no column for it: a body that starts with '{' or
    // is empty goes as JSON, one such as "Id=5" as a form.
    const QByteArray type = body.startsWith('{') || body.isEmpty()
                                ? "application/json"
                                : "application/x-www-form-urlencoded";
    const HttpReply reply = send(method, url(path), body, type, token);
    QVERIFY2(reply.status == status, reply.body.constData());
    if (status == 200) {
        QVERIFY2(reply.errors().isEmpty(), reply.body.constData());
    } else {
        QCOMPARE(reply.errors().size(), 1);
        QVERIFY(reply.data().isNull());
    }
}

void TestDemoServer::coursesListTheKindergartensChildren() {
    const auto courses = [&](const char* email) {
        const QByteArray token = QByteArray::fromStdString(m_server->issueTokenFor(email));
        return send("GET", url("/api/courses"), {}, "application/json", token)
            .data()
            .toObject()
            .value("courses")
            .toArray();
    };
    const QJsonArray ours = courses("maestra.ana@jardin.demo");
    QCOMPARE(ours.size(), 2);
    QCOMPARE(ours[0].toObject().value("name").toString(), QString("Sala Amarilla"));
    QCOMPARE(ours[1].toObject().value("name").toString(), QString("Sala Verde"));
    QStringList names;
    // Walks courses and, within each, students, so the flat list fixes both orders at once.
    for (const QJsonValue course : ours)
        for (const QJsonValue student : course.toObject().value("students").toArray())
            names << student.toObject().value("name").toString();
    QCOMPARE(names, QStringList({"Sofía", "Valentina", "Tomás", "Mateo", "Emilia"}));
    const QJsonObject sofia = ours[0].toObject().value("students").toArray()[0].toObject();
    QCOMPARE(sofia.value("fatherId").toInt(), kGomezId);
    QCOMPARE(sofia.value("courseName").toString(), QString("Sala Amarilla"));
    QCOMPARE(sofia.value("birthDate").toString(), QString("2019-05-14"));
    QCOMPARE(sofia.value("allergies").toString(), QString("Maní"));
    QVERIFY(sofia.value("profilePicture").toString().endsWith("/media/portrait-01.jpg"));
    QCOMPARE(sofia.keys().size(), 20);

    // Gets a different list from the same request: the caller's session, not a parameter, decides
    // the kindergarten.
    const QJsonArray theirs = courses("maestra.rosa@encinas.demo");
    QCOMPARE(theirs.size(), 1);
    QCOMPARE(
        theirs[0].toObject().value("students").toArray()[0].toObject().value("name").toString(),
        QString("Lucas"));
}

void TestDemoServer::savedCareDataIsWhatTheFamilyReads() {
    const QByteArray teacher =
        QByteArray::fromStdString(m_server->issueTokenFor("maestra.ana@jardin.demo"));
    // Writes to the shared database, and the changes stay there after the test. Fields not set
    // here go out with the defaults of studentSave().
    const HttpReply saved =
        send("PUT", url("/api/child"),
             studentSave(kEmiliaId,
                         [](QJsonObject& b) {
                             // Sent in order to be left out: the answer is still `true`, but the
                             // family must go on reading the registered name.
                             b.insert("Name", "Otra");
                             b.insert("Allergies", "Polen");
                             b.insert("Medecines", "Antihistamínico");
                             b.insert("Diagnosis", "Rinitis");
                             b.insert("SchoolInsurance", "Seguro estatal");
                             b.insert("Observations", "Estornuda en primavera.");
                             b.insert("Retiro", "Solo su madre");
                         }),
             "application/json", teacher);
    QCOMPARE(saved.status, 200);
    QCOMPARE(saved.data().toBool(), true);

    // A different account, the child's family, reads through another operation, so the check looks
    // at what was stored and not at the answer to the save.
    const QByteArray family =
        QByteArray::fromStdString(m_server->issueTokenFor("familia.rojas.verde@jardin.demo"));
    const QJsonObject full =
        send("GET", url("/api/parent/full"), {}, "application/json", family).data().toObject();
    const QJsonObject emilia = full.value("students").toArray().at(0).toObject();
    QCOMPARE(emilia.value("id").toInt(), kEmiliaId);
    // The name is the registered one; the care data is the saved one.
    QCOMPARE(emilia.value("name").toString(), QString("Emilia"));
    QCOMPARE(emilia.value("allergies").toString(), QString("Polen"));
    QCOMPARE(emilia.value("medecines").toString(), QString("Antihistamínico"));
    QCOMPARE(emilia.value("diagnosis").toString(), QString("Rinitis"));
    QCOMPARE(emilia.value("schoolInsurance").toString(), QString("Seguro estatal"));
    QCOMPARE(emilia.value("observations").toString(), QString("Estornuda en primavera."));
    QCOMPARE(emilia.value("retiro").toString(), QString("Solo su madre"));
}

void TestDemoServer::createdAccountSignsInWithItsHashedPassword() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DemoServer::Options options;
    options.dbPath = dir.filePath("jardin.db").toStdString();
    DemoServer server(options);
    QVERIFY(server.start());
    const QString base = QString::fromStdString(server.baseUrl());
    const HttpReply created =
        send("POST", base + "/api/users/create",
             R"({"name":"Eva Sol","email":"eva.sol@jardin.demo","phone":"600999888"})",
             "application/json",
             QByteArray::fromStdString(server.issueTokenFor("director.luis@jardin.demo")));
    QCOMPARE(created.status, 200);
    const QString password = created.data().toObject().value("password").toString();
    QVERIFY(!password.isEmpty());

    const QJsonObject credentials{{"email", "eva.sol@jardin.demo"}, {"password", password}};
    const HttpReply signedIn =
        send("POST", base + "/api/login", QJsonDocument(credentials).toJson());
    QCOMPARE(signedIn.status, 200);
    QVERIFY(signedIn.data().toObject().value("success").toBool());
    QCOMPARE(signedIn.data().toObject().value("role").toString(), QString("parent"));
    // Two accounts never get the same first password.
    const HttpReply other =
        send("POST", base + "/api/users/create",
             R"({"name":"Leo Sol","email":"leo.sol@jardin.demo","phone":"600999887"})",
             "application/json",
             QByteArray::fromStdString(server.issueTokenFor("director.luis@jardin.demo")));
    QVERIFY(other.data().toObject().value("password").toString() != password);
    server.stop();

    // Only its hash is kept.
    QFile file(dir.filePath("jardin.db"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Searching the raw bytes finds the password in any table or leftover page, which a query of
    // one table would not. The server was stopped first so that it no longer writes to the file.
    QVERIFY(!file.readAll().contains(password.toUtf8()));
}

namespace {
// Ticks of a backend date text, read as the plain calendar date-time it is.
qint64 ticksOf(const QString& dateText) {
    const QDateTime date = QDateTime::fromString(dateText, Qt::ISODate);
    // Date and time are taken as written and labelled UTC; converting from the local zone would
    // shift the ticks with the time zone of the machine.
    const QDateTime asUtc(date.date(), date.time(), Qt::UTC);
    // Ticks are 100 ns, so a millisecond is 10000 of them, and the constant moves the origin from
    // 1970 to year 1: 719162 days of 864000000000 ticks. 2024-03-05 is 1709596800000 ms, which
    // times 10000 plus the constant gives 638451936000000000.
    return asUtc.toMSecsSinceEpoch() * 10000 + Q_INT64_C(621355968000000000);
}
}  // namespace

void TestDemoServer::wallPageIncludesItsAnchorSecond() {
    const QByteArray token =
        QByteArray::fromStdString(m_server->issueTokenFor("familia.gomez@jardin.demo"));
    const auto page = [&](qint64 from, int amount) {
        return send("GET", url(QString("/api/post?fromdate=%1&amount=%2").arg(from).arg(amount)),
                    {}, "application/json", token)
            .data()
            .toObject()
            .value("posts")
            .toArray();
    };
    const QJsonArray newest = page(Q_INT64_C(3155378975999999999), 3);
    QCOMPARE(newest.size(), 3);
    // Anchored at a post's own second, the page starts with that post; one second earlier, with
    // the next older one.
    const QJsonObject second = newest.at(1).toObject();
    const qint64 anchor = ticksOf(second.value("date").toString());
    QCOMPARE(page(anchor, 1).at(0).toObject().value("id"), second.value("id"));
    // The dates in the answer have whole seconds. 9999999 ticks are one short of a full second of
    // 10000000, so this anchor is still in the post's second and must give the same post.
    QCOMPARE(page(anchor + 9999999, 1).at(0).toObject().value("id"), second.value("id"));
    QCOMPARE(page(ticksOf(newest.at(2).toObject().value("date").toString()), 1)
                 .at(0)
                 .toObject()
                 .value("id"),
             newest.at(2).toObject().value("id"));
}

namespace {
// Ticks (100 ns since the year 1) of a "now" after every seeded date.
qint64 ticksAfterTheSeed() {
    return (QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() + 62135596800LL) *
           10000000LL;
}
}  // namespace

void TestDemoServer::threadAnswerHasAValidatorThatChangesWithIt() {
    const QByteArray token = loginToken("familia.gomez@jardin.demo");
    const HttpReply list = send(
        "GET", url(QStringLiteral("/api/conversation?date=%1&amount=10").arg(ticksAfterTheSeed())),
        {}, {}, token);
    QCOMPARE(list.status, 200);
    QVERIFY(list.etag.startsWith('"') && list.etag.endsWith('"'));
    const int id = list.data()
                       .toObject()
                       .value("conversations")
                       .toArray()
                       .at(0)
                       .toObject()
                       .value("id")
                       .toInt();
    QVERIFY(id > 0);
    const QString thread = url(QStringLiteral("/api/conversation/open?conversationID=%1").arg(id));

    // Opening marks the thread seen: from the second opening on, the answer is the same.
    send("GET", thread, {}, {}, token);
    const HttpReply first = send("GET", thread, {}, {}, token);
    const HttpReply again = send("GET", thread, {}, {}, token);
    QCOMPARE(first.status, 200);
    QVERIFY(!first.etag.isEmpty());
    QCOMPARE(again.etag, first.etag);
    QCOMPARE(again.body, first.body);

    const HttpReply unchanged =
        send("GET", thread, {}, {}, token, std::nullopt, {{"If-None-Match", first.etag}});
    QCOMPARE(unchanged.status, 304);
    QVERIFY(unchanged.body.isEmpty());
    QCOMPARE(unchanged.etag, first.etag);
    const HttpReply otherTag =
        send("GET", thread, {}, {}, token, std::nullopt, {{"If-None-Match", "\"0123\""}});
    QCOMPARE(otherTag.status, 200);
    QCOMPARE(otherTag.body, first.body);

    const QByteArray form =
        "ConversationId=" + QByteArray::number(id) +
        "&Message=Hola%20otra%20vez&CreationDate=" + QByteArray::number(ticksAfterTheSeed());
    QCOMPARE(send("POST", url("/api/conversation/message"), form,
                  "application/x-www-form-urlencoded", token)
                 .status,
             200);
    const HttpReply changed =
        send("GET", thread, {}, {}, token, std::nullopt, {{"If-None-Match", first.etag}});
    QCOMPARE(changed.status, 200);
    QVERIFY(!changed.etag.isEmpty());
    QVERIFY(changed.etag != first.etag);
    QVERIFY(changed.body.contains("Hola otra vez"));
}

void TestDemoServer::largeAnswersAreCompressedWhenAccepted_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("acceptEncoding");
    QTest::addColumn<QByteArray>("contentEncoding");
    const QString wall = QStringLiteral("/api/post?fromdate=%1&amount=10").arg(ticksAfterTheSeed());
    QTest::newRow("large, gzip accepted")
        << wall << QByteArray("gzip, deflate") << QByteArray("gzip");
    QTest::newRow("large, gzip refused") << wall << QByteArray("gzip;q=0, deflate") << QByteArray();
    QTest::newRow("large, identity only") << wall << QByteArray("identity") << QByteArray();
    QTest::newRow("small, gzip accepted") << QStringLiteral("/api/notifications/read?read=true")
                                          << QByteArray("gzip") << QByteArray();
}

// Qt inflates only what it asked to be compressed itself: with the header set here, the body
// arrives as sent.
void TestDemoServer::largeAnswersAreCompressedWhenAccepted() {
    QFETCH(QString, path);
    QFETCH(QByteArray, acceptEncoding);
    QFETCH(QByteArray, contentEncoding);
    const QByteArray token = loginToken("familia.gomez@jardin.demo");
    const HttpReply plain =
        send("GET", url(path), {}, {}, token, std::nullopt, {{"Accept-Encoding", "identity"}});
    QCOMPARE(plain.status, 200);
    const HttpReply reply =
        send("GET", url(path), {}, {}, token, std::nullopt, {{"Accept-Encoding", acceptEncoding}});
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentEncoding, contentEncoding);
    if (contentEncoding.isEmpty()) {
        QCOMPARE(reply.body, plain.body);
        return;
    }
    QVERIFY(plain.body.size() > 1024);
    QVERIFY2(reply.body.size() < plain.body.size() / 2,
             qPrintable(QString::number(reply.body.size())));
    QCOMPARE(reply.body.left(2), QByteArray("\x1f\x8b"));
    QVERIFY(reply.etag != plain.etag);
}

void TestDemoServer::mediaUrlsUseThePublicBase() {
    const QByteArray token =
        QByteArray::fromStdString(m_server->issueTokenFor("familia.gomez@jardin.demo"));
    const QString gallery = "/api/gallery?fromDate=3155378975999999999&amount=3";
    // The Host header names another site: the addresses in the answer must be built from the
    // server's own base and not from what the request says.
    const HttpReply reply = send("GET", url(gallery), {}, "application/json", token, std::nullopt,
                                 {{"Host", "evil.example"}});
    QCOMPARE(reply.status, 200);
    const QJsonArray items = reply.data().toObject().value("multimedias").toArray();
    QVERIFY(!items.isEmpty());
    for (const auto& item : items) {
        const QString address =
            item.toObject().value("document").toObject().value("url").toString();
        QVERIFY2(address.startsWith(QString::fromStdString(m_server->baseUrl()) + "/media/"),
                 qPrintable(address));
    }

    DemoServer::Options options;
    // Ends in a slash on purpose: the address expected below has a single slash before "media".
    // The request itself still goes to baseUrl(); the public base only appears in the addresses
    // handed out.
    options.publicBase = "https://jardin.example/";
    DemoServer published(options);
    QVERIFY(published.start());
    const HttpReply other =
        send("GET", QString::fromStdString(published.baseUrl()) + gallery, {}, "application/json",
             QByteArray::fromStdString(published.issueTokenFor("familia.gomez@jardin.demo")));
    const QString address = other.data()
                                .toObject()
                                .value("multimedias")
                                .toArray()
                                .at(0)
                                .toObject()
                                .value("thumbnail")
                                .toObject()
                                .value("url")
                                .toString();
    QVERIFY2(address.startsWith("https://jardin.example/media/thumb-"), qPrintable(address));
}

void TestDemoServer::mediaFolderSymlinksAreNotFollowed() {
    QTemporaryDir media;
    QTemporaryDir outside;
    QVERIFY(media.isValid() && outside.isValid());
    QFile secret(outside.filePath("secret.txt"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("no es para la web");
    secret.close();
    QFile picture(media.filePath("own.jpg"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write("jpeg bytes");
    picture.close();
    // The link lies inside the media folder under an ordinary picture name, and only its target is
    // outside; a check of the requested name alone would let it through.
    QVERIFY(QFile::link(secret.fileName(), media.filePath("linked.jpg")));

    DemoServer::Options options;
    options.mediaDir = media.path().toStdString();
    DemoServer server(options);
    QVERIFY(server.start());
    const QString base = QString::fromStdString(server.baseUrl());
    // The control: an ordinary file in the same folder is served, so the 404 of the link is about
    // the link. The empty content type and null token send no such headers, which shows that media
    // needs no session.
    const HttpReply own = send("GET", base + "/media/own.jpg", {}, {});
    QCOMPARE(own.status, 200);
    QCOMPARE(own.body, QByteArray("jpeg bytes"));
    const HttpReply linked = send("GET", base + "/media/linked.jpg", {}, {});
    QCOMPARE(linked.status, 404);
    QVERIFY(!linked.body.contains("no es para la web"));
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
    // Gives the two uploads different times, because the list compared next is ordered newest
    // first.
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
    // `fields` holds the names of the body's fields and not their values, so the push token itself
    // is not in it.
    QCOMPARE(received.back().fields, std::vector<std::string>{"FcmToken"});
    QCOMPARE(received.back().user, std::string("maestra.ana@jardin.demo"));
}

void TestDemoServer::firebaseTokenMissing() {
    const QByteArray session = loginToken("director.luis@jardin.demo");
    // A misspelled key gives 400, but here the key is there and holds text, so the request is
    // valid. The operation itself refuses the empty token, with status 200, one error and `false`
    // as its data.
    const HttpReply reply =
        send("POST", url("/api/firebase/fcm"), R"({"FcmToken":""})", "application/json", session);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.errors().size(), 1);
    QCOMPARE(reply.data(), QJsonValue(false));
    QVERIFY(m_server->pushTokensFor("director.luis@jardin.demo").empty());
}

void TestDemoServer::firebaseTokensPerUserAreBounded() {
    const QByteArray session = loginToken("director.luis@jardin.demo");
    // Fourteen uploads against ten places: device-0 to device-3 drop out, and newest first leaves
    // device-13 in front and device-4 at the end. The pause in each round keeps their times apart.
    for (int i = 0; i < 14; ++i) {
        const QByteArray body = R"({"FcmToken":"device-)" + QByteArray::number(i) + R"("})";
        QCOMPARE(send("POST", url("/api/firebase/fcm"), body, "application/json", session).status,
                 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto kept = m_server->pushTokensFor("director.luis@jardin.demo");
    QCOMPARE(kept.size(), std::size_t{10});
    QCOMPARE(kept.front(), std::string("device-13"));
    QCOMPARE(kept.back(), std::string("device-4"));
}

void TestDemoServer::requestsAreRecorded() {
    const QByteArray token =
        QByteArray::fromStdString(m_server->issueTokenFor("familia.gomez@jardin.demo"));
    send("GET", url("/api/post?fromdate=637500000000000000&amount=10"), {}, "application/json",
         token);
    login("familia.gomez@jardin.demo", "jardin123");

    const auto received = m_server->receivedRequests();
    // issueTokenFor() sends nothing, so exactly the two requests above are in the record;
    // loginToken() would have added a third.
    QCOMPARE(received.size(), std::size_t{2});
    QCOMPARE(received[0].operation, std::string("post"));
    QCOMPARE(received[0].method, std::string("GET"));
    QCOMPARE(received[0].path, std::string("/api/post"));
    QCOMPARE(received[0].query, std::string("fromdate=637500000000000000&amount=10"));
    QCOMPARE(received[0].authScheme, std::string("Bearer"));
    QCOMPARE(received[0].user, std::string("familia.gomez@jardin.demo"));
    QCOMPARE(received[1].operation, std::string("login"));
    QCOMPARE(received[1].method, std::string("POST"));
    QCOMPARE(received[1].contentType, std::string("application/json"));
    // The record names the user found from the token. The login, sent without one, has neither
    // scheme nor user even though its body names an account.
    QCOMPARE(received[1].authScheme, std::string());
    QCOMPARE(received[1].user, std::string());
    QCOMPARE(received[1].fields, (std::vector<std::string>{"email", "password"}));

    m_server->clearReceivedRequests();
    QVERIFY(m_server->receivedRequests().empty());
}

void TestDemoServer::requestRecordIsBoundedAndKeepsNoSecrets() {
    DemoServer::Options options;
    options.recordLimit = 3;
    DemoServer server(options);
    QVERIFY(server.start());
    const QString base = QString::fromStdString(server.baseUrl());
    const QByteArray token =
        QByteArray::fromStdString(server.issueTokenFor("familia.gomez@jardin.demo"));
    // Four requests here and the login make five against a limit of three: the oldest two drop
    // out, so index 0 is the GET with n=2 and index 2 is the login.
    for (int i = 0; i < 4; ++i) {
        send("GET", base + QString("/api/notifications/read?read=false&n=%1").arg(i), {},
             "application/json", token);
    }
    send("POST", base + "/api/login?password=jardin123",
         R"({"email":"familia.gomez@jardin.demo","password":"jardin123"})");

    const auto received = server.receivedRequests();
    QCOMPARE(received.size(), std::size_t{3});
    // A declared parameter keeps its value, an undeclared one only its name: `read=false` stays
    // whole, `n=2` becomes `n`. The login's query is cut to `password` in the same way, since a
    // value in an unexpected place could be a secret.
    QCOMPARE(received[0].query, std::string("read=false&n"));
    QCOMPARE(received[2].operation, std::string("login"));
    QCOMPARE(received[2].query, std::string("password"));
    QCOMPARE(received[2].fields, (std::vector<std::string>{"email", "password"}));
    // Looks through the text fields for the password and the session token. The password went out
    // twice, in the query and in the body, and the token as a header.
    for (const auto& request : received) {
        for (const std::string& text :
             {request.query, request.contentType, request.authScheme, request.user, request.path}) {
            QVERIFY(text.find("jardin123") == std::string::npos);
            QVERIFY(text.find(token.toStdString()) == std::string::npos);
        }
    }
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
                              << "/api/post?fromdate=637500000000000000&amount=5" << 404;
    QTest::newRow("firebaseFCM 401") << "firebaseFCM"
                                     << "/api/firebase/fcm" << 401;
}

void TestDemoServer::hookFailureStatus() {
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(int, status);
    // Signed in before the hook is set, because in the login rows the hook would make this login
    // fail as well.
    const QByteArray token = loginToken("familia.gomez@jardin.demo");
    // Each operation gets a body and verb it accepts, so that once the hook is off the same
    // request gives 200 and the failure can only have come from the hook.
    const QByteArray body =
        operation == "login"
            ? QByteArray(R"({"email":"familia.gomez@jardin.demo","password":"jardin123"})")
        : operation == "post" ? QByteArray()
                              : QByteArray(R"({"FcmToken":"hooked"})");
    const QByteArray method = operation == "post" ? "GET" : "POST";

    m_server->setFailure(operation.toStdString(), status);
    HttpReply reply = send(method, url(path), body, "application/json", token);
    QCOMPARE(reply.status, status);
    QVERIFY(reply.error != QNetworkReply::NoError);
    // Requests answered by a hook are recorded as well, under the operation's name.
    QCOMPARE(m_server->receivedRequests().back().operation, operation.toStdString());

    // Other operations are not affected.
    QCOMPARE(send("GET", url("/api/notifications/read?read=false"), {}, "application/json", token)
                 .status,
             200);

    m_server->setFailure(operation.toStdString(), 0);
    reply = send(method, url(path), body, "application/json", token);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.errors().isEmpty());
}

void TestDemoServer::hookDelay() {
    // Far above a login's own time on a loaded machine under the sanitizers.
    constexpr int kDelayMs = 2000;
    m_server->setDelay("login", kDelayMs);
    HttpReply reply = login("familia.gomez@jardin.demo", "jardin123");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.data().toObject().value("success").toBool(), true);
    QVERIFY2(reply.elapsedMs >= kDelayMs, qPrintable(QString::number(reply.elapsedMs)));

    m_server->setDelay("login", 0);
    reply = login("familia.gomez@jardin.demo", "jardin123");
    QVERIFY2(reply.elapsedMs < kDelayMs, qPrintable(QString::number(reply.elapsedMs)));
}

void TestDemoServer::hookMalformedBody() {
    const QByteArray token = loginToken("familia.gomez@jardin.demo");
    m_server->setMalformed("getFilters", true);
    HttpReply reply = send("GET", url("/api/filters"), {}, "application/json", token);
    // The status stays 200, so a client cannot tell from it; the fault shows only when the body is
    // parsed.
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

void TestDemoServer::hookFaults_data() {
    using jardin::server::ServerFault;
    // The fault travels as an int because a column's type has to be known to Qt's meta-type
    // system; hookFaults() casts it back.
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("status");     // 0: no HTTP answer
    QTest::addColumn<QString>("shape");  // what the body is
    QTest::newRow("refused") << int(ServerFault::RefuseConnection) << 0 << "none";
    QTest::newRow("401") << int(ServerFault::Unauthorized) << 401 << "error";
    QTest::newRow("500") << int(ServerFault::ServerError) << 500 << "error";
    QTest::newRow("truncated") << int(ServerFault::TruncatedBody) << 200 << "cut";
    QTest::newRow("malformed") << int(ServerFault::MalformedJson) << 200 << "not json";
    QTest::newRow("wrong shape") << int(ServerFault::WrongShapeJson) << 200 << "list data";
    QTest::newRow("empty operations") << int(ServerFault::EmptyOperations) << 200 << "empty";
    QTest::newRow("20 MB") << int(ServerFault::OversizedBody) << 200 << "20 MB";
}

void TestDemoServer::hookFaults() {
    using jardin::server::ServerFault;
    QFETCH(int, fault);
    QFETCH(int, status);
    QFETCH(QString, shape);
    // The filters are for staff.
    const QByteArray token = loginToken("maestra.ana@jardin.demo");
    m_server->setFault("getFilters", static_cast<ServerFault>(fault));
    HttpReply reply = send("GET", url("/api/filters"), {}, "application/json", token);
    QCOMPARE(reply.status, status);
    // Holds for each fault in the table, the refused connection included: the server has
    // identified the operation even where the client gets no answer.
    QCOMPARE(m_server->receivedRequests().back().operation, std::string("getFilters"));
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(reply.body, &error);
    if (shape == "none") {
        QVERIFY(reply.error != QNetworkReply::NoError);
        QVERIFY(reply.body.isEmpty());
    } else if (shape == "error") {
        QVERIFY(!reply.errors().isEmpty());
    } else if (shape == "cut") {
        // The whole length was announced and half of it came before the connection closed.
        QVERIFY(reply.error != QNetworkReply::NoError);
    } else if (shape == "not json") {
        QVERIFY(error.error != QJsonParseError::NoError);
    } else if (shape == "list data") {
        QCOMPARE(reply.data().toArray(), (QJsonArray{1, 2, 3}));
        QVERIFY(reply.errors().isEmpty());
    } else if (shape == "empty") {
        QVERIFY(json.object().value("operations").toArray().isEmpty());
        // Needed beside the check above: a body that did not parse would also give an empty array
        // for `operations`, but would not contain the key.
        QVERIFY(json.object().contains("operations"));
    } else if (shape == "20 MB") {
        // 20 << 20 is 20971520 bytes, counted as received, and the body is still valid JSON: its
        // size alone is what a client has to cope with.
        QCOMPARE(reply.body.size(), qsizetype(20) << 20);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }

    // Other operations are not affected, and the operation answers again once cleared.
    QCOMPARE(send("GET", url("/api/notifications/read?read=false"), {}, "application/json", token)
                 .status,
             200);
    m_server->setFault("getFilters", ServerFault::None);
    reply = send("GET", url("/api/filters"), {}, "application/json", token);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.data().toObject().contains("filters"));
}

void TestDemoServer::heldRequestIsAnsweredOnceItsFaultIsCleared() {
    using jardin::server::ServerFault;
    // The filters are for staff.
    const QByteArray token = loginToken("maestra.ana@jardin.demo");
    m_server->setFault("getFilters", ServerFault::NoAnswer);
    QNetworkRequest request{QUrl(url("/api/filters"))};
    request.setRawHeader("Authorization", "Bearer " + token);
    QNetworkReply* reply = m_network.get(request);
    QTRY_COMPARE(m_server->receivedRequests().size(), std::size_t{2});  // the login, then this
    // A request sent after the held one reached the server goes and comes back; by then the held
    // one is still unanswered, on the server and at the client.
    const int answered = m_server->answeredCount();
    QCOMPARE(send("GET", url("/api/notifications/read?read=false"), {}, "application/json", token)
                 .status,
             200);
    // The server counts an answer once it is written, which may be just after the client has it.
    QTRY_COMPARE(m_server->answeredCount(), answered + 1);
    QVERIFY(!reply->isFinished());
    m_server->setFault("getFilters", ServerFault::None);
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    reply->deleteLater();
}

void TestDemoServer::stopEndsADelayedRequest() {
    DemoServer server({});
    QVERIFY(server.start());
    // A minute of delay against the 5 s allowed for stop(): if stop() waited for the delay to run
    // out, the check on the timer would fail.
    server.setDelay("login", 60000);
    const std::string loginUrl = server.baseUrl() + "/api/login";

    QNetworkRequest request{QUrl(QString::fromStdString(loginUrl))};
    request.setRawHeader("Content-Type", "application/json");
    QNetworkReply* reply = m_network.post(request, QByteArray("{}"));
    // Waits until the server has the request; stopping earlier would leave no delayed request to
    // end.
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
        // Ends with the block, so that the second server opens the database only after the first
        // has let go of it.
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
    // Readable by its owner only.
    struct stat status {};
    QCOMPARE(stat(dir.filePath("nested/folder/jardin.db").toLocal8Bit().constData(), &status), 0);
    // The mask keeps only the permission bits: 0600 is read and write for the owner and nothing
    // for group and others.
    QCOMPARE(status.st_mode & 0777, 0600u);

    DemoServer second(options);
    QVERIFY(second.start());
    QCOMPARE(second.pushTokensFor("familia.gomez@jardin.demo"), std::vector<std::string>{"kept"});
    // Seeding ran once, so ids are stable and a token of the first run (same secret) still names
    // the same user.
    QNetworkRequest request{
        QUrl(QString::fromStdString(second.baseUrl() + "/api/notifications/read?read=false"))};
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
    // The handshake fails before any HTTP is exchanged, hence the status 0 and no answer from the
    // login operation.
    QCOMPARE(untrusted.error, QNetworkReply::SslHandshakeFailedError);
    QCOMPARE(untrusted.status, 0);

    // Trusting the test certificate, the login goes through. (The refused connection must not be
    // reused from the manager's cache.)
    m_network.clearConnectionCache();
    QFile certFile(certPath);
    QVERIFY(certFile.open(QIODevice::ReadOnly));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Added to the default authorities for this request only: `ssl` is a copy, and the default
    // configuration stays as it was for other requests.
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
    // Certificate unreadable and key file missing: start() must report failure and not fall back
    // to plain HTTP.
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
    // Points the data folder at a temporary one, so the program, which gets no database path here,
    // writes there and not into the user's folder.
    environment.insert("XDG_DATA_HOME", dataHome.path());
    process.setProcessEnvironment(environment);
    // Port 0 lets the system pick a free one, so the test does not clash with a port in use; the
    // number is read from the line the program prints.
    process.start(JARDIN_SERVER_EXECUTABLE, {"--port", "0", "--token-secret", kSecret});
    QVERIFY(process.waitForStarted());
    // The first line on standard output says that the server is listening, so it serves as the
    // signal that requests can be sent. The request log goes to standard error and cannot be
    // mistaken for it.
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
    // A line break in a path cannot start a log line of its own.
    QCOMPARE(send("GET", match.captured(1) + "/api/x%0a" + "GET /api/forged -> 200").status, 404);
    const QByteArray jwt = reply.data().toObject().value("jwt").toString().toUtf8();
    const QList<QByteArray> parts = jwt.split('.');
    QCOMPARE(parts.size(), 3);
    QCOMPARE(base64Url(hs256(parts[0] + '.' + parts[1], kSecret)), parts[2]);

    // terminate() sends SIGTERM on Unix. A program that died of the signal would be reported as
    // CrashExit, so the checks after it ask for an orderly shutdown with code 0.
    process.terminate();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // The request log names method, path and status, and never the credentials or the token.
    const QByteArray log = process.readAllStandardError();
    QVERIFY2(log.contains("POST /api/login -> 200"), log.constData());
    // %0a decodes to a line feed, which the log writes as the four characters \x0a. So the whole
    // path, with its invented " -> 200", stays on one line, and the status at the end, 404, is the
    // server's own.
    QVERIFY2(log.contains("GET /api/x\\x0aGET /api/forged -> 200 -> 404"), log.constData());
    QVERIFY(!log.contains("\nGET /api/forged"));
    QVERIFY(!log.contains("jardin123"));
    // parts[2] is the signature, the part that cannot be made without the secret, so it is the one
    // to look for.
    QVERIFY(!log.contains(parts[2]));
}

QTEST_GUILESS_MAIN(TestDemoServer)
#include "tst_demo_server.moc"
