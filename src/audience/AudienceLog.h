#pragma once

#include <QLoggingCategory>

// Log lines of the filters and receivers ("jardin.audience").
Q_DECLARE_LOGGING_CATEGORY(lcAudience)
