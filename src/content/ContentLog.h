#pragma once

#include <QLoggingCategory>

// Log lines of the content library ("jardin.content").
Q_DECLARE_LOGGING_CATEGORY(lcContent)
