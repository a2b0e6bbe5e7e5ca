#include "SessionLogout.h"

#include <exception>
#include <optional>

#include "services/AccountCache.h"
#include "services/Call.h"
#include "services/WebServicesUtility.h"
#include "session/AutoLoginController.h"
#include "session/SessionLog.h"

namespace jardin {

namespace {

Routines& logoutRoutines() {
    static auto* routines = new Routines;
    return *routines;
}

}  // namespace

void SessionLogout::End() {
    AccountCache::wipe();
    if (AutoLoginController::UserToken().isEmpty())
        return;
    std::optional<WebRequest> request;
    try {
        request =
            WebServicesUtility::GetPostWebRequest(GameServices::logout, QStringLiteral("{}"), true);
    } catch (const std::exception& error) {
        qCWarning(lcSession) << "logout is not configured:" << error.what();
    }
    // The request carries the token from here on; the session forgets it now.
    AutoLoginController::setUserToken(QString());
    if (request)
        logoutRoutines().start(RevokeRoutine(std::move(*request)));
}

int SessionLogout::requestsUnderWay() {
    return logoutRoutines().count();
}

Routine SessionLogout::RevokeRoutine(WebRequest request) {
    const auto result = co_await callUnread(std::move(request));
    if (!result.answered())
        qCWarning(lcSession) << "The backend was not told of the logout";
}

}  // namespace jardin
