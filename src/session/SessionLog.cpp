/*
 * Defines the logging category under which the session code writes its messages.
 */
#include "SessionLog.h"

Q_LOGGING_CATEGORY(lcSession, "jardin.session")
