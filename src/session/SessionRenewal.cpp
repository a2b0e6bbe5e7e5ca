#include "SessionRenewal.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <exception>
#include <optional>

#include "runtime/Component.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "services/Call.h"
#include "services/SessionExpiry.h"
#include "session/AutoLoginController.h"
#include "session/LoginManager.h"
#include "session/LoginRecords.h"
#include "session/SessionLog.h"

namespace jardin {

namespace {
struct LastRenewal {
    QDateTime when;
    QString token;  // the token it gave, or the one it could not renew
};
std::optional<LastRenewal>& lastRenewal() {
    static std::optional<LastRenewal> last;
    return last;
}
}  // namespace

void SessionRenewal::install() {
    SessionExpiry::setRenewal(&SessionRenewal::RenewWithRememberedCredentials);
}

void SessionRenewal::EndExpiredSession(const Component* keep) {
    // Stopping a routine may end or create components: walk a copy, and skip those gone.
    QList<QPointer<Component>> components;
    for (Component* component : Scene::all())
        components.append(component);
    for (const auto& component : std::as_const(components))
        if (component && component != keep)
            component->routines.stopAll();
    AutoLoginController::setUserToken(QString());
}

Task<bool> SessionRenewal::RenewWithRememberedCredentials() {
    // The session already ended: only signing in starts another.
    if (AutoLoginController::UserToken().isEmpty())
        co_return false;
    const QDateTime now = Platform::instance().clock().now();
    if (lastRenewal() && lastRenewal()->token == AutoLoginController::UserToken() &&
        lastRenewal()->when.msecsTo(now) < kRenewalPauseMs)
        co_return false;
    const QString email = Platform::instance().settings().value(LoginManager::kEmailKey).toString();
    const QString pass = (co_await Platform::instance().credentials().read(LoginManager::kPassKey))
                             .value_or(QString());
    if (email.isEmpty() || pass.isEmpty())
        co_return false;
    lastRenewal() = LastRenewal{now, AutoLoginController::UserToken()};
    std::optional<WebRequest> request;
    try {
        request = WebServicesUtility::GetPostWebRequest(
            GameServices::login, encodeJson(LoginRequest{email, pass}, true), false);
    } catch (const std::exception& error) {
        qCWarning(lcSession) << "login is not configured:" << error.what();
        co_return false;
    }
    const auto result = co_await call<LoginResponse>(*request);
    const LoginResponse* data = result.data();
    if (!data || !data->success || data->jwt.isEmpty()) {
        qCWarning(lcSession) << "the session could not be renewed";
        co_return false;
    }
    // The remembered account is another one: what was sent for this user is not sent as theirs.
    if (data->id != AutoLoginController::UserID()) {
        qCWarning(lcSession) << "the remembered account is not the one signed in";
        co_return false;
    }
    AutoLoginController::setSession(data->jwt, data->id, data->role);
    lastRenewal() = LastRenewal{now, data->jwt};
    qCInfo(lcSession) << "session renewed";
    co_return true;
}

}  // namespace jardin
