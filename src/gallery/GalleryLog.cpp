/*
 * Holds the single definition of the category that the header declares.
 */
#include "GalleryLog.h"

Q_LOGGING_CATEGORY(lcGallery, "jardin.gallery")
