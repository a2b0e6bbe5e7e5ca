#include "NotificationsManager.h"

#include "NotificationsLog.h"
#include "runtime/Awaitables.h"
#include "runtime/Platform.h"
#include "runtime/Ticks.h"
#include "services/Call.h"

namespace jardin {

NotificationsManager::NotificationsManager(QObject* parent)
    : NotificationsCheck(parent), polling_(*this) {}

void NotificationsManager::StartNotificationsCheck(const QString& value) {
    checkValue_ = value;
    polling_.start([this, value] { return NotificationsCheckRutine(value); });
    emit checkingChanged();
}

void NotificationsManager::StopNotificationsCheck() {
    polling_.stop();
    emit checkingChanged();
}

bool NotificationsManager::isChecking() const {
    return polling_.isStarted();
}

Routine NotificationsManager::NotificationsCheckRutine(QString value) {
    const UrlParams map{{QStringLiteral("true"), value}};
    for (;;) {
        const auto result = co_await call<NotificationsListResponse>(
            WebServicesUtility::GetGetWebRequest(GameServices::getNotificationsRead, map));
        if (result.undecodable && result.response.body.trimmed().isEmpty())
            qCWarning(lcNotifications) << "if (webServiceOperation == null)";
        if (const auto* data = result.data())
            HandleSuccefullGetNotificationData(*data);
        OnCheckEnded.invoke(result.loadFailed());
        SaveNotificationCheckTime();
        co_await seconds(notificationsDelay);
    }
}

void NotificationsManager::HandleSuccefullGetNotificationData(
    const NotificationsListResponse& data) {
    qint32 e = 0;
    qint32 p = 0;
    qint32 m = 0;
    for (const auto& notification : data.notifications) {
        if (notification.amount <= 0)
            continue;
        if (notification.type == QLatin1String("Events"))
            e = notification.amount;
        else if (notification.type == QLatin1String("Posts"))
            p = notification.amount;
        else if (notification.type == QLatin1String("Messages"))
            m = notification.amount;
    }
    OnEventReceived.invoke(e > 0);
    OnPostReceived.invoke(p > 0);
    OnMessageReceived.invoke(m > 0);
    OnBellReceived.invoke(e, p, m);
}

void NotificationsManager::SaveNotificationCheckTime() {
    const qint64 ticks = Ticks::fromLocal(Platform::instance().clock().now());
    Platform::instance().settings().setValue(kCheckTimeKey, QString::number(ticks));
}

}  // namespace jardin
