#pragma once

#include <QLoggingCategory>

// Log lines of the family profile ("jardin.profiles").
Q_DECLARE_LOGGING_CATEGORY(lcProfiles)
