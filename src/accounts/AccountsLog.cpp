/*
 * Gives the category declared in the header its single definition, shared by the account sources.
 */
#include "AccountsLog.h"

Q_LOGGING_CATEGORY(lcAccounts, "jardin.accounts")
