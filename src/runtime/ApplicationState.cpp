/*
 * Keeps one foreground flag for the whole process and lets routines wait on it. Changes arrive
 * through setActive, called directly or by Qt's signal once followApplication has connected it.
 * Each real change emits activeChanged, which wakes the routines suspended in
 * untilApplicationActive.
 */
#include "ApplicationState.h"

#include <QGuiApplication>

namespace jardin {

ApplicationState& ApplicationState::instance() {
    // Never deleted, so the reference stays valid even while other statics are being destroyed.
    static auto* state = new ApplicationState;
    return *state;
}

void ApplicationState::setActive(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    emit activeChanged(active);
}

void ApplicationState::followApplication() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // A second call must not connect twice, and without a QGuiApplication there is no state to
    // follow.
    if (!app || following_)
        return;
    following_ =
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { setActive(state == Qt::ApplicationActive); });
}

Suspend<Nothing> untilApplicationActive() {
    return Suspend<Nothing>([](Suspend<Nothing>::Done done) -> std::function<void()> {
        auto& state = ApplicationState::instance();
        if (state.isActive()) {
            done({});
            return {};
        }
        // Shared because the slot disconnects itself through a handle that connect returns only
        // afterwards.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(&state, &ApplicationState::activeChanged, &state,
                                       [done, connection](bool active) {
                                           if (!active)
                                               return;
                                           QObject::disconnect(*connection);
                                           done({});
                                       });
        return [connection] { QObject::disconnect(*connection); };
    });
}

}  // namespace jardin
