#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "Awaitables.h"

namespace jardin {

// The push-messaging client as the app sees it. The token event may be raised on a thread of
// the client's own; receivers connect with a queued or thread-safe handler.
class PushClient : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Completes with 0 when the client is usable, otherwise an error status.
    virtual Suspend<int> checkAndFixDependencies() = 0;
    // Completes with the current registration token, or nothing when it cannot be had.
    virtual Suspend<std::optional<QString>> getToken() = 0;
    // The client's default application instance (kept by its users, never read).
    virtual QObject* defaultApp() = 0;

  signals:
    void tokenReceived(const QString& token);
    void messageReceived(const QString& from);
};

// This build's client: no push service is reachable from here, so the registration token is a
// random per-installation value kept in the settings, and messages only come from `deliver`.
class LocalPushClient final : public PushClient {
    Q_OBJECT
  public:
    explicit LocalPushClient(QObject* parent = nullptr);

    Suspend<int> checkAndFixDependencies() override;
    Suspend<std::optional<QString>> getToken() override;
    QObject* defaultApp() override { return this; }

    // Issues a new registration token and raises the token event (as a renewal would).
    void renewToken();
    // A message arriving from the push service.
    void deliver(const QString& from) { emit messageReceived(from); }

  private:
    QString storedToken();
};

}  // namespace jardin
