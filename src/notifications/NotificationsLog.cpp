#include "NotificationsLog.h"

Q_LOGGING_CATEGORY(lcNotifications, "jardin.notifications")
