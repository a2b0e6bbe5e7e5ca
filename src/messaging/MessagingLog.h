#pragma once

#include <QLoggingCategory>

// Log lines of the conversation list, the thread and sending ("jardin.messaging").
Q_DECLARE_LOGGING_CATEGORY(lcMessaging)
