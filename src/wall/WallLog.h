#pragma once

#include <QLoggingCategory>

// Log lines of the wall: post feed, post cards and the multimedia viewer ("jardin.wall").
Q_DECLARE_LOGGING_CATEGORY(lcWall)
