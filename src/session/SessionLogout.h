#pragma once

#include "runtime/Routine.h"
#include "services/WebRequest.h"

namespace jardin {

// Signing out: the backend's logout operation revokes the session's token, so that a copy of it
// stops working, and the process forgets it; what the device cached for the account is deleted. The
// request outlives the scene that asked (a staff logout loads another scene at once) and nobody
// waits for it: leaving never hangs on the network.
class SessionLogout {
  public:
    SessionLogout() = delete;

    // Does nothing when nobody is signed in.
    static void End();
    // Logout requests sent and not answered yet.
    static int requestsUnderWay();

  private:
    static Routine RevokeRoutine(WebRequest request);
};

}  // namespace jardin
