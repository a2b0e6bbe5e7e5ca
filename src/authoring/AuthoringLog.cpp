/*
 * Defines the logging category behind the authoring log lines.
 */
#include "AuthoringLog.h"

Q_LOGGING_CATEGORY(lcAuthoring, "jardin.authoring")
