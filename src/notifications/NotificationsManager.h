#pragma once

#include <QString>

#include "runtime/Component.h"

namespace jardin {

// The family scene's unread-count polling. For now it keeps track of whether polling was asked
// for and with which value; the requests themselves are not sent yet.
class NotificationsManager : public Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int notificationsDelay MEMBER notificationsDelay NOTIFY notificationsDelayChanged)
  public:
    explicit NotificationsManager(QObject* parent = nullptr) : Component(parent) {}

    Q_INVOKABLE void StartNotificationsCheck(const QString& value);
    Q_INVOKABLE void StopNotificationsCheck();

    bool isChecking() const { return checking_; }
    // The value of the latest StartNotificationsCheck; empty before the first one.
    QString checkValue() const { return checkValue_; }
    int startCount() const { return startCount_; }
    int stopCount() const { return stopCount_; }

    int notificationsDelay = 5;

  signals:
    void notificationsDelayChanged();

  private:
    bool checking_ = false;
    QString checkValue_;
    int startCount_ = 0;
    int stopCount_ = 0;
};

}  // namespace jardin
