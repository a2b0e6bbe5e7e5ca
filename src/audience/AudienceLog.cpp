/*
 * Gives the category declared in the header its single definition, shared by the audience sources.
 */
#include "AudienceLog.h"

Q_LOGGING_CATEGORY(lcAudience, "jardin.audience")
