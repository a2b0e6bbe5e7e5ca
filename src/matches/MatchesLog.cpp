/*
 * Defines the logging category used by the match loader's messages.
 */
#include "MatchesLog.h"

Q_LOGGING_CATEGORY(lcMatches, "jardin.matches")
