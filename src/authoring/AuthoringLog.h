#pragma once

#include <QLoggingCategory>

// Log lines of the attachment areas and the creation screens ("jardin.authoring").
Q_DECLARE_LOGGING_CATEGORY(lcAuthoring)
