#pragma once

#include <QList>

#include "calendar/CalendarEventData.h"
#include "services/Json.h"

namespace jardin {

// Data of the calendar operation: the events of the month asked for.
struct CalendarServiceData {
    QList<CalendarEventData> events;
};
JARDIN_RECORD(CalendarServiceData, events)

}  // namespace jardin
