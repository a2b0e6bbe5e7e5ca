#pragma once

#include <QList>
#include <optional>

#include "gallery/GaleryThumbnailData.h"
#include "services/Json.h"

namespace jardin {

// Data of the gallery operation: the items in the order they are shown.
struct GaleryThumbnailsData {
    std::optional<QList<GaleryThumbnailData>> multimedias;
};
JARDIN_RECORD(GaleryThumbnailsData, multimedias)

}  // namespace jardin
