#pragma once

#include <QMutex>
#include <QString>

#include "runtime/Component.h"

namespace jardin {

// Uploads the device's push registration token for the current session after a login.
class FirebaseController : public Component {
    Q_OBJECT
    QML_ELEMENT
  public:
    explicit FirebaseController(QObject* parent = nullptr) : Component(parent) {}

    // The latest registration token of this installation (empty until one is known). The push
    // client may deliver it on a thread of its own, so it is replaced as a whole under a lock.
    static QString FCMToken();
    static void setFCMToken(const QString& token);

    // Starts the upload when a token is known; does nothing otherwise.
    Q_INVOKABLE void UploadToken();

  private:
    Routine UploadTokenRoutine(QString token);
    static QMutex tokenMutex_;
    static QString fcmToken_;
};

}  // namespace jardin
