#pragma once

#include <QString>
#include <QtGlobal>

namespace jardin {

// The session of the running process. It outlives scene switches: only a new login replaces the
// token and the user id, and only the scene switches change `performAutoLogin`.
class AutoLoginController {
  public:
    AutoLoginController() = delete;

    // Bearer token of the current session; empty before the first login.
    static QString UserToken();
    static void setUserToken(const QString& token);

    static qint32 UserID() { return userID; }
    // Also the account whose cache is used.
    static void setUserID(qint32 id);

    // The backend role of the signed-in user ("parent", "teacher", "admin"); empty before login.
    static QString UserRole() { return userRole; }
    static bool isAdministrator() { return userRole == QLatin1String("admin"); }
    // Token, user id and role of a login answer.
    static void setSession(const QString& token, qint32 id, const QString& role);

    static inline qint32 userID = 0;
    static inline QString userRole;
    // When set, the next login controller of the family scene enters without credentials.
    static inline bool performAutoLogin = false;
};

}  // namespace jardin
