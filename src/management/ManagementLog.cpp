#include "ManagementLog.h"

Q_LOGGING_CATEGORY(lcManagement, "jardin.management")
