/*
 * Stands in for a push service by keeping a random token in the settings and answering requests
 * through a zero-delay timer, so an answer needs a running event loop. The settings are fetched
 * from Platform on each call, so a store swapped in later is used from then on.
 */
#include "PushClient.h"

#include <QTimer>
#include <QUuid>

#include "Platform.h"

namespace jardin {

namespace {
const QString kTokenKey = QStringLiteral("pushRegistrationToken");

QString newToken() {
    // 36 characters with hyphens plus 32 without give a 68-character token.
    return QUuid::createUuid().toString(QUuid::WithoutBraces) +
           QUuid::createUuid().toString(QUuid::Id128);
}

// Completes on the next turn of the event loop, as a real client's answer would.
template <typename T>
Suspend<T> later(T value) {
    return Suspend<T>([value](typename Suspend<T>::Done done) -> std::function<void()> {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [done, value, timer] {
            // Deferred, because the timer is still emitting its signal here.
            timer->deleteLater();
            done(value);
        });
        timer->start(0);
        return [timer] { timer->deleteLater(); };
    });
}
}  // namespace

LocalPushClient::LocalPushClient(QObject* parent) : PushClient(parent) {}

QString LocalPushClient::storedToken() {
    auto& settings = Platform::instance().settings();
    QString token = settings.value(kTokenKey).toString();
    if (token.isEmpty()) {
        token = newToken();
        settings.setValue(kTokenKey, token);
    }
    return token;
}

Suspend<int> LocalPushClient::checkAndFixDependencies() {
    return later(0);
}

Suspend<std::optional<QString>> LocalPushClient::getToken() {
    // The token is read or created now, not when the timer fires.
    return later(std::optional<QString>(storedToken()));
}

void LocalPushClient::renewToken() {
    const QString token = newToken();
    // Stored before the signal, so a receiver that calls getToken() gets the same token.
    Platform::instance().settings().setValue(kTokenKey, token);
    emit tokenReceived(token);
}

}  // namespace jardin
