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
    static void setUserID(qint32 id) { userID = id; }

    static inline qint32 userID = 0;
    // When set, the next login controller of the family scene enters without credentials.
    static inline bool performAutoLogin = false;
};

}  // namespace jardin
