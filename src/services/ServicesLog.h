#pragma once

#include <QLoggingCategory>

// Log lines of the service access module ("jardin.services").
Q_DECLARE_LOGGING_CATEGORY(lcServices)
