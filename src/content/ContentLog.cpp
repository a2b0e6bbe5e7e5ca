/*
 * Defines the one logging category that the content library's files share.
 */
#include "ContentLog.h"

Q_LOGGING_CATEGORY(lcContent, "jardin.content")
