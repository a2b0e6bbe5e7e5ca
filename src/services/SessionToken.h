#pragma once

#include <QString>

namespace jardin {

// The bearer token that authorised requests carry: the session's AutoLoginController.userToken.
// The session module keeps it here (this layer cannot see the session), and the request
// builders read it when a request is built. Empty before the first login. Never logged.
class SessionToken {
  public:
    SessionToken() = delete;

    static QString value();
    static void set(const QString& token);
    static void clear();
};

}  // namespace jardin
