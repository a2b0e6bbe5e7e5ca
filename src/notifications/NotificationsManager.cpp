#include "NotificationsManager.h"

#include "NotificationsLog.h"
#include "runtime/ApplicationState.h"
#include "runtime/Awaitables.h"
#include "runtime/Platform.h"
#include "runtime/Ticks.h"
#include "services/Call.h"

namespace jardin {

NotificationsManager::NotificationsManager(QObject* parent) : NotificationsCheck(parent) {
    connect(&ApplicationState::instance(), &ApplicationState::activeChanged, this,
            &NotificationsManager::OnApplicationActiveChanged);
}

void NotificationsManager::StartNotificationsCheck(const QString& value) {
    routines.stop(polling_);
    checkValue_ = value;
    paused_ = !ApplicationState::instance().isActive();
    polling_ = paused_ ? RoutineRef{} : routines.start(NotificationsCheckRutine(value));
    emit checkingChanged();
}

void NotificationsManager::StopNotificationsCheck() {
    routines.stop(polling_);
    polling_ = {};
    paused_ = false;
    emit checkingChanged();
}

bool NotificationsManager::isChecking() const {
    return paused_ || routines.isRunning(polling_);
}

void NotificationsManager::OnApplicationActiveChanged(bool active) {
    if (!active && routines.isRunning(polling_)) {
        routines.stop(polling_);
        polling_ = {};
        paused_ = true;
    } else if (active && paused_) {
        paused_ = false;
        polling_ = routines.start(NotificationsCheckRutine(checkValue_));
    }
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
