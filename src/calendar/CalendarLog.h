#pragma once

#include <QLoggingCategory>

// Log lines of the calendar month view ("jardin.calendar").
Q_DECLARE_LOGGING_CATEGORY(lcCalendar)
