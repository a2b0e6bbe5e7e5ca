#pragma once

#include <QtGlobal>

#include "runtime/Routine.h"

namespace jardin {

class Component;

// What an expired or revoked session leads to, shared by both scenes.
class SessionRenewal {
  public:
    SessionRenewal() = delete;

    static constexpr auto kSessionExpiredText = "Tu sesión expiró. Vuelve a iniciar sesión.";
    // A renewed session refused again within this time is not renewed by itself once more.
    static constexpr qint64 kRenewalPauseMs = 60000;

    // Stops the routines of every component of the scene but `keep`, and clears the token.
    static void EndExpiredSession(const Component* keep);
    // Signs in once with the remembered credentials (the e-mail of the settings, the password of
    // the credential store) and fills the session; false when none are remembered, the login is
    // refused or fails, or a renewal was done less than kRenewalPauseMs ago.
    static Task<bool> RenewWithRememberedCredentials();

    // Set when a scene without a login panel gave up on an expired session: the family scene's
    // login panel tells why it is shown.
    static inline bool expiredNoticePending = false;
};

}  // namespace jardin
