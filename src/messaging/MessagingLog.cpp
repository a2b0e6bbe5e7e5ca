/*
 * Defines the category behind lcMessaging, which logging rules can switch by its string name.
 */
#include "MessagingLog.h"

Q_LOGGING_CATEGORY(lcMessaging, "jardin.messaging")
