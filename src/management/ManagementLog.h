#pragma once

#include <QLoggingCategory>

// Log lines of the staff histories and deletions ("jardin.management").
Q_DECLARE_LOGGING_CATEGORY(lcManagement)
