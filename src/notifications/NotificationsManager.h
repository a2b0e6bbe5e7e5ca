#pragma once

#include <QString>

#include "NotificationsListResponse.h"
#include "runtime/ForegroundRoutine.h"
#include "runtime/view/Listeners.h"
#include "session/NotificationsCheck.h"

namespace jardin {

// The family scene's unread-count polling: asks getNotificationsRead, tells the indicators what
// is new through four events, records the time of the check, waits `notificationsDelay` seconds
// and asks again, for as long as polling runs.
class NotificationsManager : public jardin::NotificationsCheck {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int notificationsDelay MEMBER notificationsDelay NOTIFY notificationsDelayChanged)
    Q_PROPERTY(bool checking READ isChecking NOTIFY checkingChanged)
  public:
    static constexpr auto kCheckTimeKey = "getNotificationDate";

    explicit NotificationsManager(QObject* parent = nullptr);

    // Replaces the running polling by one that substitutes `value` for "true" in the URL; the
    // first request goes out at once.
    void StartNotificationsCheck(const QString& value) override;
    // Ends the polling; an answer still on its way is dropped.
    void StopNotificationsCheck() override;

    // Counts the list (the last positive amount of a kind wins) and raises the four events.
    void HandleSuccefullGetNotificationData(const NotificationsListResponse& data);
    // Writes the local time of now, in ticks, under kCheckTimeKey.
    void SaveNotificationCheckTime();

    // Polling runs, or is paused while the application is in the background.
    bool isChecking() const;
    // The value of the latest StartNotificationsCheck; empty before the first one.
    QString checkValue() const { return checkValue_; }

    int notificationsDelay = 5;

    // Raised after every poll that brought data, in this order.
    Listeners<bool> OnEventReceived;                   // new events
    Listeners<bool> OnPostReceived;                    // new posts
    Listeners<bool> OnMessageReceived;                 // new messages
    Listeners<qint32, qint32, qint32> OnBellReceived;  // counts of events, posts, messages
    // Raised after every poll, after the four above: true when it brought nothing usable.
    Listeners<bool> OnCheckEnded;

  signals:
    void notificationsDelayChanged();
    void checkingChanged();

  private:
    Routine NotificationsCheckRutine(QString value);

    // In the background polling stops; back in the foreground it polls at once and goes on.
    ForegroundRoutine polling_;
    QString checkValue_;
};

}  // namespace jardin
