#pragma once

#include <QtGlobal>

#include "runtime/Routine.h"

namespace jardin {

class Component;

// How a refused session is renewed in place, and what an expired one (not renewable) leads to,
// shared by both scenes.
class SessionRenewal {
  public:
    SessionRenewal() = delete;

    // A renewed session refused again within this time, or one whose renewal failed, is not
    // renewed by itself once more.
    static constexpr qint64 kRenewalPauseMs = 60000;

    // Makes RenewWithRememberedCredentials the renewal of refused sessions.
    static void install();
    // Stops the routines of every component of the scene but `keep`, and clears the token.
    static void EndExpiredSession(const Component* keep);
    // Signs in once with the remembered credentials (the e-mail of the settings, the password of
    // the credential store) and fills the session; false when none are remembered, they are
    // another user's, the login is refused or fails, or a renewal was done less than
    // kRenewalPauseMs ago.
    static Task<bool> RenewWithRememberedCredentials();
};

}  // namespace jardin
