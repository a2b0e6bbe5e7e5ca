// Push registration against the demo backend over loopback, with a push client the test drives.

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>
#include <atomic>
#include <optional>
#include <thread>

#include "DemoServer.h"
#include "FakePushClient.h"
#include "LogRecorder.h"
#include "LoginScene.h"
#include "ServicesTestConfig.h"
#include "SettledAnswers.h"
#include "TestPlatform.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/SceneLoader.h"
#include "services/GameServicesURLsManager.h"
#include "session/AutoLoginController.h"

using namespace jardin;
using jardin::server::DemoServer;

namespace {

constexpr auto kFamily = "familia.gomez@jardin.demo";
constexpr auto kOtherFamily = "familia.perez@jardin.demo";
constexpr auto kTeacher = "maestra.ana@jardin.demo";
constexpr auto kPassword = "jardin123";
constexpr auto kStarted = "token operation started: ";
constexpr auto kFinished = "token operation finished: ";
// Shared by the tokens of the threaded test, so that cleanup can look for all of them in the log
// with one search instead of 2000 entries in tokens_.
constexpr auto kThreadTokenPrefix = "thread-token-";

std::string str(const QString& text) {
    return text.toStdString();
}

}  // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test slot. The server and log
// recorder last for the whole run, while the platform and push client are rebuilt for each test,
// so a test starts with no pending requests.
class TestPushRegistration : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstFrameRegistersWithTheClient();
    void formLoginUploadsTheToken();
    void autoLoginUploadsNothing();
    void twoLoginsUploadTwice();
    void renewedTokenIsUploadedAtTheNextLogin();
    void dependencyErrorIsLoggedAndUploadStillRuns();
    void failedRetrievalKeepsTheToken();
    void noTokenSendsNothing();
    void staffUploadIsSentAndItsAnswerDropped();
    void failedUploadIsLoggedAndNotRetried();
    void messagesAreOnlyLogged();
    void initializeFcmAsksAgain();
    void tokenEventFromAnotherThread();

  private:
    // A family scene whose push registration has started and holds `token` (none: no answer).
    std::unique_ptr<test::LoginScene> startedScene(const std::optional<QString>& token);
    void login(test::LoginScene& scene, const QString& email);
    QString newToken();
    QList<DemoServer::ReceivedRequest> uploads() const;
    QStringList lines();
    int linesStartingWith(const QString& prefix);

    std::unique_ptr<DemoServer> server_;
    std::unique_ptr<test::TestPlatform> platform_;
    // Borrowed: init hands ownership to Platform, and cleanup nulls this once the platform has
    // been reset.
    test::FakePushClient* push_ = nullptr;
    std::unique_ptr<test::LogRecorder> log_;
    // Tokens made by newToken in the current test; cleanup checks that none of them reached the
    // log.
    QStringList tokens_;
};

void TestPushRegistration::initTestCase() {
    log_ = std::make_unique<test::LogRecorder>();
    server_ = std::make_unique<DemoServer>(DemoServer::Options{});
    QVERIFY(server_->start());
    // Needs the started server, whose base URL the service addresses are built on.
    test::ServicesTestConfig::pointAt(QString::fromStdString(server_->baseUrl()));
}

void TestPushRegistration::init() {
    platform_.reset();  // left by a cleanup that failed
    platform_ = std::make_unique<test::TestPlatform>();
    auto push = std::make_unique<test::FakePushClient>();
    // Taken before the move below, which leaves the local pointer empty.
    push_ = push.get();
    Platform::instance().setPushClient(std::move(push));
    server_->clearHooks();
    server_->clearReceivedRequests();
    // Login and token state is static and would carry over from the previous test, so it is put
    // back by hand before a scene exists.
    AutoLoginController::setUserToken(QString());
    AutoLoginController::setUserID(0);
    AutoLoginController::performAutoLogin = false;
    FirebaseController::setFCMToken(QString());
    // Cleared last, so that lines logged during this set-up do not count towards the test.
    log_->clear();
    tokens_.clear();
}

// Besides tearing down, this enforces a rule on every test: no log line may contain a push token
// or the current user token. A failed check returns early and leaves the platform standing, which
// is why init resets it first.
void TestPushRegistration::cleanup() {
    // Remembered credentials are written by routines of their own; let them end first.
    QVERIFY(platform_->waitFor([] { return !LoginManager::isSavingLoginData(); }));
    for (const QString& line : lines()) {
        QVERIFY2(!line.contains(kThreadTokenPrefix), qPrintable(line));
        for (const QString& token : std::as_const(tokens_))
            QVERIFY2(!line.contains(token), qPrintable(line));
        // Every string contains the empty string, so without this guard a test that ends logged
        // out would fail on its first log line.
        if (!AutoLoginController::UserToken().isEmpty())
            QVERIFY(!line.contains(AutoLoginController::UserToken()));
    }
    platform_.reset();
    push_ = nullptr;
}

// Returns a scene whose token request has been made, and answered if a token is given. The
// dependency check is left pending in both cases, so tests that need its result answer it
// themselves.
std::unique_ptr<test::LoginScene> TestPushRegistration::startedScene(
    const std::optional<QString>& token) {
    auto scene = std::make_unique<test::LoginScene>();
    scene->completeLogin();
    // QVERIFY and QCOMPARE leave the enclosing function with a plain return, which a function
    // returning a pointer does not allow; the lambda gives them a void one. After a failure the
    // scene is still returned and the caller goes on, with the failure recorded.
    [&] {
        QVERIFY(platform_->waitFor([&] { return push_->pendingTokenRequests() == 1; }));
        QCOMPARE(push_->pendingDependencyChecks(), 1);
        if (token)
            QVERIFY(push_->answerToken(token));
    }();
    return scene;
}

// Submits the form and waits for the button to be interactable, which is taken as the end of the
// login. An upload may still be under way on return, so tests wait for it separately. A failed
// check here leaves only this helper, not the calling test.
void TestPushRegistration::login(test::LoginScene& scene, const QString& email) {
    scene.email.setText(email);
    scene.pass.setText(kPassword);
    scene.remember.setIsOn(false);
    scene.loginButton.click();
    QVERIFY(platform_->waitFor([&] { return scene.loginButton.interactable(); }));
    QVERIFY(!AutoLoginController::UserToken().isEmpty());
}

QString TestPushRegistration::newToken() {
    // Id128 yields 32 hex digits without braces or hyphens, so a token has 37 characters. Being
    // random, it cannot turn up in a log line by coincidence.
    const QString token = "push-" + QUuid::createUuid().toString(QUuid::Id128);
    tokens_.push_back(token);
    return token;
}

// Filters what the server has received since init cleared its record, so the count covers the
// current test alone.
QList<DemoServer::ReceivedRequest> TestPushRegistration::uploads() const {
    QList<DemoServer::ReceivedRequest> found;
    for (const auto& request : server_->receivedRequests())
        if (request.operation == "firebaseFCM")
            found.push_back(request);
    return found;
}

QStringList TestPushRegistration::lines() {
    return log_->lines();
}

// Tests wait on this count to learn that an upload has ended: one finished line after the first
// login, two after the second.
int TestPushRegistration::linesStartingWith(const QString& prefix) {
    int count = 0;
    for (const QString& line : lines())
        count += line.startsWith(prefix) ? 1 : 0;
    return count;
}

void TestPushRegistration::firstFrameRegistersWithTheClient() {
    const QString token = newToken();
    // The token request stays open, so the state before any answer can be checked.
    auto scene = startedScene(std::nullopt);
    QVERIFY(!scene->firebase.app());
    QVERIFY(FirebaseController::FCMToken().isEmpty());

    // Both requests were started on the first frame; the token does not wait for the check.
    QVERIFY(push_->answerToken(token));
    QCOMPARE(FirebaseController::FCMToken(), token);
    QVERIFY(lines().contains("Received a push registration token"));
    QVERIFY(!scene->firebase.app());

    // Status 0 means the dependencies are usable, and only then does the scene take the client's
    // app; the token had been stored without it.
    QVERIFY(push_->answerDependencies(0));
    QCOMPARE(scene->firebase.app(), push_->defaultApp());
    // Lets a few frames pass, in which a mistaken upload could start: holding a token without a
    // login must send nothing.
    platform_->tick(3);
    QVERIFY(uploads().isEmpty());
}

void TestPushRegistration::formLoginUploadsTheToken() {
    const QString token = newToken();
    auto scene = startedScene(token);
    login(*scene, kFamily);
    QVERIFY(platform_->waitFor([&] { return linesStartingWith(kFinished) == 1; }));

    QCOMPARE(server_->pushTokensFor(kFamily).front(), str(token));
    const auto sent = uploads();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.front().method, std::string("POST"));
    QCOMPARE(sent.front().contentType, std::string("application/json"));
    QCOMPARE(sent.front().user, std::string(kFamily));
    // Compares the whole list, so an extra field in the request would fail as well.
    QCOMPARE(sent.front().fields, std::vector<std::string>{"FcmToken"});

    const QStringList log = lines();
    const QString url = GameServicesURLsManager::GetServiceUrl(GameServices::firebaseFCM);
    QVERIFY(url.startsWith(QString::fromStdString(server_->baseUrl())));
    // indexOf matches entire lines, so the started line must be the prefix with nothing after it;
    // a token appended there would make this -1.
    const auto started = log.indexOf(kStarted);
    QVERIFY(started >= 0);
    QCOMPARE(log.value(started + 1), "serviceURL: " + url);
    const QString finished = log.filter(kFinished).front();
    // Cutting off the prefix leaves the server's answer. Text that is not a JSON object parses to
    // an empty object, which then fails the check for "operations".
    const auto answer =
        QJsonDocument::fromJson(finished.mid(QString(kFinished).size()).toUtf8()).object();
    QVERIFY(answer.contains("operations"));
}

void TestPushRegistration::autoLoginUploadsNothing() {
    const int before = server_->answeredCount();
    const QString token = newToken();
    AutoLoginController::setUserToken(QString::fromStdString(server_->issueTokenFor(kFamily)));
    AutoLoginController::performAutoLogin = true;
    auto scene = startedScene(token);
    QCOMPARE(scene->navigation.GetActivePanelID(), QString("wall"));
    // Only the wall's notification check was answered.
    QCOMPARE(test::settledAnswers(*platform_, *server_, before + 1), before + 1);

    QVERIFY(uploads().isEmpty());
    for (const auto& request : server_->receivedRequests())
        QVERIFY(request.operation != "login");
    QCOMPARE(linesStartingWith(kStarted), 0);
}

void TestPushRegistration::twoLoginsUploadTwice() {
    const QString token = newToken();
    auto scene = startedScene(token);
    login(*scene, kFamily);
    // The first upload must have finished before the second login, or the two could overlap and
    // the counts would not show which login caused which.
    QVERIFY(platform_->waitFor([&] { return linesStartingWith(kFinished) == 1; }));
    login(*scene, kFamily);
    QVERIFY(platform_->waitFor([&] { return linesStartingWith(kFinished) == 2; }));

    const auto sent = uploads();
    // The token is the same both times: an upload follows each form login, even when the server
    // already has that token.
    QCOMPARE(sent.size(), 2);
    for (const auto& request : sent)
        QCOMPARE(request.fields, std::vector<std::string>{"FcmToken"});
    QCOMPARE(server_->pushTokensFor(kFamily).front(), str(token));
}

void TestPushRegistration::renewedTokenIsUploadedAtTheNextLogin() {
    const int before = server_->answeredCount();
    const QString first = newToken();
    const QString renewed = newToken();
    auto scene = startedScene(first);
    login(*scene, kFamily);
    QVERIFY(platform_->waitFor([&] { return linesStartingWith(kFinished) == 1; }));

    emit push_->tokenReceived(renewed);
    QCOMPARE(FirebaseController::FCMToken(), renewed);
    QVERIFY(lines().contains("Received a new push registration token"));
    // The login, the wall's notification check and the upload; a renewal alone sends nothing.
    QCOMPARE(test::settledAnswers(*platform_, *server_, before + 3), before + 3);
    QCOMPARE(uploads().size(), 1);  // a renewal alone uploads nothing

    login(*scene, kOtherFamily);
    QVERIFY(platform_->waitFor([&] { return linesStartingWith(kFinished) == 2; }));
    QCOMPARE(uploads().back().user, std::string(kOtherFamily));
    QCOMPARE(server_->pushTokensFor(kOtherFamily).front(), str(renewed));
}

void TestPushRegistration::dependencyErrorIsLoggedAndUploadStillRuns() {
    const QString token = newToken();
    auto scene = startedScene(token);
    // Any status other than 0 would serve here; the app must stay unset while the token already
    // stored remains usable.
    QVERIFY(push_->answerDependencies(7));
    QVERIFY(!scene->firebase.app());
    const QStringList errors = lines().filter("push-messaging dependencies");
    QCOMPARE(errors.size(), 1);
    // The leading space makes the match exact: a status of 17 would end in "7" but not in " 7".
    QVERIFY(errors.front().endsWith(" 7"));

    login(*scene, kFamily);
    QVERIFY(platform_->waitFor([&] { return linesStartingWith(kFinished) == 1; }));
    QCOMPARE(server_->pushTokensFor(kFamily).front(), str(token));
}

void TestPushRegistration::failedRetrievalKeepsTheToken() {
    const QString earlier = newToken();
    // Set after init has emptied the stored token and before the scene asks for one, so there is
    // an earlier value that the failed request could wrongly overwrite.
    FirebaseController::setFCMToken(earlier);
    auto scene = startedScene(std::nullopt);
    QVERIFY(push_->answerToken(std::nullopt));
    QCOMPARE(FirebaseController::FCMToken(), earlier);
    QCOMPARE(lines().filter("Could not get the push registration token").size(), 1);
}

void TestPushRegistration::noTokenSendsNothing() {
    const int before = server_->answeredCount();
    auto scene = startedScene(std::nullopt);
    QVERIFY(push_->answerToken(std::nullopt));
    login(*scene, kFamily);
    // The login and the wall's notification check, and no upload.
    QCOMPARE(test::settledAnswers(*platform_, *server_, before + 2), before + 2);
    QVERIFY(uploads().isEmpty());
    QCOMPARE(linesStartingWith(kStarted), 0);
    QCOMPARE(scene->navigation.GetActivePanelID(), QString("wall"));
}

void TestPushRegistration::staffUploadIsSentAndItsAnswerDropped() {
    const int before = server_->answeredCount();
    const QString token = newToken();
    QSignalSpy requested(SceneLoader::instance(), &SceneLoader::sceneRequested);
    server_->setDelay("firebaseFCM", 300);
    auto scene = startedScene(token);
    login(*scene, kTeacher);
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.front().front().toString(), QString("CreatePostScene"));
    QCOMPARE(linesStartingWith(kStarted), 1);
    scene.reset();  // the family scene ends before the answer arrives

    QVERIFY(platform_->waitFor([&] { return !server_->pushTokensFor(kTeacher).empty(); }));
    QCOMPARE(server_->pushTokensFor(kTeacher).front(), str(token));
    // The login and the upload, whose answer has been written by now.
    QCOMPARE(test::settledAnswers(*platform_, *server_, before + 2), before + 2);
    QCOMPARE(linesStartingWith(kFinished), 0);
    QCOMPARE(uploads().size(), 1);
}

void TestPushRegistration::failedUploadIsLoggedAndNotRetried() {
    const int before = server_->answeredCount();
    const QString token = newToken();
    server_->setFailure("firebaseFCM", 500);
    auto scene = startedScene(token);
    login(*scene, kFamily);
    QVERIFY(platform_->waitFor([&] { return uploads().size() == 1; }));
    // The login, the wall's notification check and the one upload were answered.
    QCOMPARE(test::settledAnswers(*platform_, *server_, before + 3), before + 3);
    QCOMPARE(uploads().size(), 1);
    QCOMPARE(linesStartingWith(kFinished), 0);
    const QString url = GameServicesURLsManager::GetServiceUrl(GameServices::firebaseFCM);
    QCOMPARE(lines().filter(url).filter("Internal Server Error").size(), 1);
    QCOMPARE(scene->navigation.GetActivePanelID(), QString("wall"));
}

void TestPushRegistration::messagesAreOnlyLogged() {
    auto scene = startedScene(newToken());
    emit push_->messageReceived("kinder-sender-42");
    QVERIFY(lines().contains("Received a new message from: kinder-sender-42"));
    QVERIFY(uploads().isEmpty());
}

void TestPushRegistration::initializeFcmAsksAgain() {
    auto scene = startedScene(newToken());
    // startedScene has already answered the request of the first frame, so the one counted after
    // InitializeFCM is new.
    QCOMPARE(push_->pendingTokenRequests(), 0);
    const QString again = newToken();
    scene->firebase.InitializeFCM();
    QCOMPARE(push_->pendingTokenRequests(), 1);
    QVERIFY(push_->answerToken(again));
    QCOMPARE(FirebaseController::FCMToken(), again);
}

// Emits 2000 token events from a second thread while this thread keeps reading the stored token,
// to show that reads never see a half-written value and that the last event wins.
void TestPushRegistration::tokenEventFromAnotherThread() {
    constexpr int kEvents = 2000;
    const auto threadToken = [](int i) {
        // Padding to six digits gives every token the same length: 7 becomes
        // "thread-token-000007", 19 characters. A mixed or cut value can then be told by its
        // prefix or size.
        return QString(kThreadTokenPrefix) + QString::number(i).rightJustified(6, '0');
    };
    auto scene = startedScene(std::nullopt);
    test::FakePushClient* push = push_;
    std::atomic<bool> done = false;
    std::thread client([&] {
        for (int i = 0; i < kEvents; ++i)
            emit push->tokenReceived(threadToken(i));
        done = true;
    });
    int reads = 0;
    // Gathered in a flag rather than checked in the loop: a failing QVERIFY would return while the
    // thread is still joinable, and destroying it then ends the program.
    bool whole = true;
    while (!done) {
        // Empty is accepted because init cleared the token and the first event may not have landed
        // yet.
        const QString value = FirebaseController::FCMToken();
        whole = whole && (value.isEmpty() || (value.startsWith(kThreadTokenPrefix) &&
                                              value.size() == threadToken(0).size()));
        ++reads;
    }
    // Must come before the first check that can return, and it guarantees that every emit has
    // completed before the final token is compared.
    client.join();
    QVERIFY(whole);
    QVERIFY(reads > 0);
    // No event loop has run on this thread since the events began, so this holds only if the
    // handler stores the token on the emitting thread. The expected value is
    // "thread-token-001999".
    QCOMPARE(FirebaseController::FCMToken(), threadToken(kEvents - 1));
    QCOMPARE(lines().filter("Received a new push registration token").size(), kEvents);

    // The upload runs from the test's own thread and must pick up the token that the other thread
    // stored last.
    login(*scene, kFamily);
    QVERIFY(platform_->waitFor([&] { return linesStartingWith(kFinished) == 1; }));
    QCOMPARE(server_->pushTokensFor(kFamily).front(), str(threadToken(kEvents - 1)));
}

QTEST_MAIN(TestPushRegistration)
#include "tst_push_registration.moc"
