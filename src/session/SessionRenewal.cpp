/*
 * Deals with an expired session in two separate steps: one stops the scene's routines and clears
 * the token, the other tries a login with the remembered credentials. The second is a coroutine
 * that gives true only after a new session has been set. A time stamp shared by the whole process
 * limits how often that login is tried.
 */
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
#include "session/AutoLoginController.h"
#include "session/LoginManager.h"
#include "session/LoginRecords.h"
#include "session/SessionLog.h"

namespace jardin {

namespace {
// Empty until the first attempt, so the first call is not held back by the pause.
std::optional<QDateTime>& lastRenewal() {
    static std::optional<QDateTime> when;
    return when;
}
}  // namespace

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
    const QDateTime now = Platform::instance().clock().now();
    // A call 59999 ms after the last attempt returns false; at 60000 ms it goes on.
    if (lastRenewal() && lastRenewal()->msecsTo(now) < kRenewalPauseMs)
        co_return false;
    const QString email = Platform::instance().settings().value(LoginManager::kEmailKey).toString();
    const QString pass = (co_await Platform::instance().credentials().read(LoginManager::kPassKey))
                             .value_or(QString());
    if (email.isEmpty() || pass.isEmpty())
        co_return false;
    // Noted before the request is sent, so a refused or failed login starts the pause too, while
    // missing credentials, which return above, do not.
    lastRenewal() = now;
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
    AutoLoginController::setSession(data->jwt, data->id, data->role);
    qCInfo(lcSession) << "session renewed";
    co_return true;
}

}  // namespace jardin
