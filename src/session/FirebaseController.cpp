/*
 * Gets the registration token in two ways, by asking the push client and by listening to its token
 * event, and both store it in one static value behind a mutex. UploadToken takes a copy of that
 * value and posts it with the session's bearer token, so the session must be stored before it is
 * called. The requests to the push client run in the component's own routines, while uploads run
 * in a process-wide list. Incoming messages are only logged.
 */
#include "FirebaseController.h"

#include <QMutexLocker>

#include "FirebaseRequest.h"
#include "runtime/Platform.h"
#include "services/Call.h"
#include "services/GameServicesURLsManager.h"
#include "services/WebServicesUtility.h"

#include "session/SessionLog.h"

namespace jardin {

namespace {

// A staff login leaves the scene at once: the upload outlives its controller, whose end would
// otherwise abort it.
Routines& uploadRoutines() {
    // The list is allocated once and not deleted, so uploads still running at process exit are not
    // torn down by static destruction.
    static auto* routines = new Routines;
    return *routines;
}

}  // namespace

QMutex FirebaseController::tokenMutex_;
QString FirebaseController::fcmToken_;

FirebaseController::~FirebaseController() {
    // QObject's own destructor would cut these connections only after the members of this class
    // are gone. Disconnecting here closes that gap, and does nothing if start() never ran.
    disconnect(tokenConnection_);
    disconnect(messageConnection_);
}

QString FirebaseController::FCMToken() {
    // The copy is made while the lock is held, so the caller keeps a stable value even if a new
    // token arrives right after.
    QMutexLocker lock(&tokenMutex_);
    return fcmToken_;
}

void FirebaseController::setFCMToken(const QString& token) {
    QMutexLocker lock(&tokenMutex_);
    fcmToken_ = token;
}

void FirebaseController::start() {
    PushClient* push = &Platform::instance().push();
    // Direct: the handler only touches the locked token, so it may run on the client's thread.
    tokenConnection_ = connect(
        push, &PushClient::tokenReceived, this,
        [push](const QString& token) { OnTokenReceived(push, token); }, Qt::DirectConnection);
    // This handler uses the controller, so it keeps the default connection type: an event emitted
    // on another thread is queued to the controller's thread.
    messageConnection_ =
        connect(push, &PushClient::messageReceived, this,
                [this, push](const QString& from) { OnMessageReceived(push, from); });
    // The handlers are connected first, so that a token event raised by these routines is not
    // missed. The token request does not wait for the dependency check.
    routines.start(CheckDependenciesRoutine());
    routines.start(GetTokenRoutine());
}

void FirebaseController::InitializeFCM() {
    routines.start(GetTokenRoutine());
}

Routine FirebaseController::CheckDependenciesRoutine() {
    // The client may be gone by the time the check answers, so it is held weakly and tested again
    // after the wait. Status 0 is the only result that sets the application instance.
    QPointer<PushClient> push = &Platform::instance().push();
    const int status = co_await push->checkAndFixDependencies();
    if (status == 0) {
        if (push)
            app_ = push->defaultApp();
    } else {
        qCCritical(lcSession).noquote()
            << "Could not resolve all push-messaging dependencies, status:" << status;
    }
}

Routine FirebaseController::GetTokenRoutine() {
    const std::optional<QString> token = co_await Platform::instance().push().getToken();
    // A missing and an empty answer are treated alike, and a token stored earlier stays in place.
    if (!token || token->isEmpty()) {
        qCWarning(lcSession) << "Could not get the push registration token";
        co_return;
    }
    setFCMToken(*token);
    qCInfo(lcSession) << "Received a push registration token";
}

void FirebaseController::OnTokenReceived(QObject*, const QString& token) {
    setFCMToken(token);
    qCInfo(lcSession) << "Received a new push registration token";
}

void FirebaseController::OnMessageReceived(QObject*, const QString& from) {
    qCInfo(lcSession).noquote() << "Received a new message from: " + from;
}

void FirebaseController::UploadToken() {
    const QString token = FCMToken();
    if (token.isEmpty())
        return;
    uploadRoutines().start(UploadTokenRoutine(token, this));
}

int FirebaseController::uploadsUnderWay() {
    return uploadRoutines().count();
}

// The arguments are taken by value because the coroutine goes on after UploadToken has returned.
// The controller is a weak pointer that is only tested for being alive; nothing is called on it.
Routine FirebaseController::UploadTokenRoutine(QString token,
                                               QPointer<FirebaseController> controller) {
    qCInfo(lcSession).noquote() << "token operation started: ";
    qCInfo(lcSession).noquote() << "serviceURL: " + GameServicesURLsManager::GetServiceUrl(
                                                        GameServices::firebaseFCM);
    const WebRequest request = WebServicesUtility::GetPostWebRequest(
        GameServices::firebaseFCM, encodeJson(FirebaseRequest{token}, false), true);
    const auto result = co_await call<bool>(request);
    // The answer of an upload whose controller ended is dropped.
    if (!controller || result.failed() || !result.envelope || !result.envelope->operations)
        co_return;
    // The answer is the backend's; it must not carry the token into the log either.
    QString body = QString::fromUtf8(result.response.body);
    body.replace(token, QStringLiteral("***"));
    qCInfo(lcSession).noquote() << "token operation finished: " + body;
}

}  // namespace jardin
