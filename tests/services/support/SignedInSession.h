#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <memory>

#include "DemoBackend.h"
#include "TestPlatform.h"
#include "session/AutoLoginController.h"

namespace jardin::test {

// What a test of a signed-in screen starts from: a fresh platform whose clock stands at `now`, and
// a demo server with the session of `email` (user `userId`).
inline bool startSignedIn(std::unique_ptr<TestPlatform>& platform,
                          std::unique_ptr<DemoBackend>& backend, const QDateTime& now,
                          const QString& email, qint32 userId) {
    platform = std::make_unique<TestPlatform>();
    platform->clock().setNow(now);
    backend = std::make_unique<DemoBackend>();
    if (!backend->start() || !backend->signIn(email))
        return false;
    AutoLoginController::setUserID(userId);
    return true;
}

// Deletes what the test left for deletion, then the server and the platform.
inline void stopSignedIn(std::unique_ptr<TestPlatform>& platform,
                         std::unique_ptr<DemoBackend>& backend) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    backend.reset();
    platform.reset();
}

}  // namespace jardin::test
