#pragma once

#include <QLoggingCategory>

// Log lines of the gallery grid and its downloads ("jardin.gallery").
Q_DECLARE_LOGGING_CATEGORY(lcGallery)
