/*
 * Defines the calendar's logging category, which Qt's filter rules address by name.
 */
#include "CalendarLog.h"

Q_LOGGING_CATEGORY(lcCalendar, "jardin.calendar")
