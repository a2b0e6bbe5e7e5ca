/*
 * Lets the base panel apply a visibility change first and then runs the configured script actions
 * in list order.
 */
#include "ContentPanelObject.h"

#include "SessionLog.h"

namespace jardin {

namespace {
// A script error is logged and goes no further, so the remaining actions still run.
void runAction(const QJSValue& action) {
    if (!action.isCallable())
        return;
    const QJSValue result = action.call();
    if (result.isError())
        qCWarning(lcSession) << "Panel action failed:" << result.toString();
}
}  // namespace

void ContentPanelObject::setEvents(const QJSValue& events) {
    events_ = events;
    emit eventsChanged();
}

void ContentPanelObject::SetPanelStatus(bool status) {
    PanelObject::SetPanelStatus(status);
    runEvents();
}

void ContentPanelObject::runEvents() {
    if (events_.isArray()) {
        const QJSValue actions = events_;  // an action may replace the list while it runs
        // The length is read once, so actions appended to the array during the run are not part of
        // it.
        const int count = actions.property("length").toInt();
        for (int i = 0; i < count; ++i)
            runAction(actions.property(static_cast<quint32>(i)));
        return;
    }
    runAction(events_);
}

}  // namespace jardin
