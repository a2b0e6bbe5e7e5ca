#include "ProfilesLog.h"

Q_LOGGING_CATEGORY(lcProfiles, "jardin.profiles")
