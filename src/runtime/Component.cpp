#include "Component.h"

#include "Platform.h"
#include "Scene.h"

namespace jardin {

Component::Component(QObject* parent) : QObject(parent) {
    Scene::add(this);
    followParent();
}

Component::~Component() {
    // An owned component ends through its owner, which has stopped its routines by now.
    Q_ASSERT_X(!parent() || !routines.anyActive(), "Component",
               "routines must stop before the derived class's members are destroyed");
    if (!retired_)
        Scene::remove(this);
    if (startWaiter_)
        Platform::instance().frameClock().cancel(startWaiter_);
    routines.stopAll();
}

bool Component::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        followParent();
    else if (event->type() == QEvent::DeferredDelete)
        routines.stopAll();  // QObject::event deletes it
    return QObject::event(event);
}

// A parent deletes its children only after it announced its own end: they are whole then.
void Component::followParent() {
    disconnect(parentConnection_);
    if (QObject* owner = parent())
        parentConnection_ =
            connect(owner, &QObject::destroyed, this, [this] { routines.stopAll(); });
}

void Component::retire() {
    // Read before retired_ is set, because isEnabled() is false from then on and onDisable() would
    // be missed.
    const bool wasEnabled = awake_ && isEnabled();
    retired_ = true;
    disconnect(activeConnection_);
    if (startWaiter_) {
        Platform::instance().frameClock().cancel(startWaiter_);
        startWaiter_ = 0;
        startScheduled_ = false;
    }
    if (wasEnabled)
        onDisable();
    routines.stopAll();
}

void Component::setViewObject(ViewObject* object) {
    if (viewObject_ == object || retired_)
        return;
    // Compared with the state after the swap: changing one active object for another calls neither
    // hook. No object at all counts as enabled.
    const bool wasEnabled = isEnabled();
    disconnect(activeConnection_);
    viewObject_ = object;
    if (object)
        activeConnection_ =
            connect(object, &ViewObject::activeChanged, this, &Component::enabledChanged);
    emit viewObjectChanged();
    if (awake_ && wasEnabled != isEnabled())
        enabledChanged(isEnabled());
}

void Component::complete() {
    if (awake_ || retired_)
        return;
    followParent();  // QML gives a component its parent without telling it
    awake_ = true;
    awake();
    if (isEnabled()) {
        onEnable();
        scheduleStart();
    }
}

void Component::enabledChanged(bool enabled) {
    if (!awake_ || retired_)
        return;
    if (enabled) {
        onEnable();
        scheduleStart();
    } else {
        onDisable();
    }
}

void Component::scheduleStart() {
    if (started_ || startScheduled_)
        return;
    startScheduled_ = true;
    startWaiter_ = Platform::instance().frameClock().wait(FrameClock::Phase::Frame, [this] {
        startWaiter_ = 0;
        startScheduled_ = false;
        // If the component was disabled before this frame came, start() is skipped and the next
        // enabling schedules it again.
        if (started_ || !isEnabled())
            return;
        started_ = true;
        start();
    });
}

}  // namespace jardin
