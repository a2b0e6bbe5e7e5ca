#include "AutoLoginController.h"

#include "services/AccountCache.h"
#include "services/SessionToken.h"
#include "session/SessionRenewal.h"

namespace jardin {

// The token is kept by the service layer, where the request builders read it.
QString AutoLoginController::UserToken() {
    return SessionToken::value();
}

void AutoLoginController::setUserToken(const QString& token) {
    SessionToken::set(token);
}

void AutoLoginController::setUserID(qint32 id) {
    userID = id;
    AccountCache::setAccount(id != 0 ? QString::number(id) : QString());
}

void AutoLoginController::setSession(const QString& token, qint32 id, const QString& role) {
    SessionRenewal::install();
    setUserToken(token);
    setUserID(id);
    userRole = role;
}

}  // namespace jardin
