#pragma once

#include <QLoggingCategory>

// Log lines of the match data ("jardin.matches").
Q_DECLARE_LOGGING_CATEGORY(lcMatches)
