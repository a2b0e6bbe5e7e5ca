/*
 * Defines the logging category that the wall's code writes to.
 */
#include "WallLog.h"

Q_LOGGING_CATEGORY(lcWall, "jardin.wall")
