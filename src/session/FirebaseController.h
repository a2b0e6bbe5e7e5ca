#pragma once

#include <QMutex>
#include <QPointer>
#include <QString>

#include "runtime/Component.h"

namespace jardin {

// Registers the device with the push-messaging client and uploads its registration token for
// the session after each login through the form.
class FirebaseController : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
  public:
    explicit FirebaseController(QObject* parent = nullptr) : Component(parent) {}
    ~FirebaseController() override;

    // The latest registration token of this installation, empty until the client delivers one.
    // The client's token event may run on a thread of its own, so the value is replaced as a
    // whole under a lock; it lives for the whole process.
    static QString FCMToken();
    static void setFCMToken(const QString& token);

    // Starts the upload when a token is known; does nothing otherwise.
    void UploadToken();
    // Uploads started and not finished yet.
    static int uploadsUnderWay();
    // Asks the push-messaging client for the registration token again.
    void InitializeFCM();

    // Handlers of the client's events. The token handler is safe on any thread.
    static void OnTokenReceived(QObject* sender, const QString& token);
    void OnMessageReceived(QObject* sender, const QString& from);

    // The client's default application instance, kept once its dependencies are usable.
    QObject* app() const { return app_; }

  protected:
    void start() override;

  private:
    Routine CheckDependenciesRoutine();
    Routine GetTokenRoutine();
    static Routine UploadTokenRoutine(QString token, QPointer<FirebaseController> controller);

    QPointer<QObject> app_;
    QMetaObject::Connection tokenConnection_;
    QMetaObject::Connection messageConnection_;
    static QMutex tokenMutex_;
    static QString fcmToken_;
};

}  // namespace jardin
