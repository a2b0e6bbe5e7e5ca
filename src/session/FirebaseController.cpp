#include "FirebaseController.h"

#include <QMutexLocker>

#include "FirebaseRequest.h"
#include "services/Call.h"
#include "services/GameServicesURLsManager.h"
#include "services/WebServicesUtility.h"

#include "session/SessionLog.h"

namespace jardin {

QMutex FirebaseController::tokenMutex_;
QString FirebaseController::fcmToken_;

QString FirebaseController::FCMToken() {
    QMutexLocker lock(&tokenMutex_);
    return fcmToken_;
}

void FirebaseController::setFCMToken(const QString& token) {
    QMutexLocker lock(&tokenMutex_);
    fcmToken_ = token;
}

void FirebaseController::UploadToken() {
    const QString token = FCMToken();
    if (token.isEmpty())
        return;
    routines.start(UploadTokenRoutine(token));
}

Routine FirebaseController::UploadTokenRoutine(QString token) {
    qCInfo(lcSession) << "token operation started: ";
    std::optional<WebRequest> request;
    try {
        qCInfo(lcSession).noquote()
            << "serviceURL: " << GameServicesURLsManager::GetServiceUrl(GameServices::firebaseFCM);
        request = WebServicesUtility::GetPostWebRequest(
            GameServices::firebaseFCM, encodeJson(FirebaseRequest{token}, false), true);
    } catch (const std::exception& error) {
        qCWarning(lcSession) << "push token upload not configured:" << error.what();
        co_return;
    }
    const auto result = co_await call<bool>(*request);
    using Outcome = CallResult<bool>::Outcome;
    if (result.outcome == Outcome::TransportError || result.outcome == Outcome::HttpError ||
        result.outcome == Outcome::NoOperations)
        co_return;
    qCInfo(lcSession).noquote() << "token operation finished: "
                                << QString::fromUtf8(result.response.body);
}

}  // namespace jardin
