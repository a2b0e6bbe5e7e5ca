#pragma once

#include <QLoggingCategory>

// Log lines of the account creation form ("jardin.accounts").
Q_DECLARE_LOGGING_CATEGORY(lcAccounts)
