#pragma once

#include <QString>

#include "TestPlatform.h"
#include "runtime/Platform.h"
#include "runtime/Routine.h"
#include "session/LoginManager.h"
#include "session/SessionRenewal.h"

namespace jardin::test {

// The account's credentials remembered as the login panel remembers them, so that a refused
// session is renewed in place; an empty password forgets the remembered one (no renewal then).
// Header-only: the tests that use it link the session module.
inline bool rememberForRenewal(TestPlatform& platform, const QString& email,
                               const QString& password = QStringLiteral("jardin123")) {
    SessionRenewal::install();
    Platform::instance().settings().setValue(LoginManager::kEmailKey, email);
    bool done = false;
    Routines routines;
    routines.start([](QString password, bool& done) -> Routine {
        auto& credentials = Platform::instance().credentials();
        if (password.isEmpty())
            co_await credentials.remove(LoginManager::kPassKey);
        else
            co_await credentials.write(LoginManager::kPassKey, password);
        done = true;
    }(password, done));
    return platform.waitFor([&] { return done; });
}

}  // namespace jardin::test
