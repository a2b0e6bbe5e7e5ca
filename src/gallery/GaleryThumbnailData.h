#pragma once

#include <QString>

#include "services/Json.h"
#include "wall/MultimediaFile.h"

namespace jardin {

// One item of the gallery: the full medium and its small picture.
struct GaleryThumbnailData {
    MultimediaFile document;   // its contentType tells a picture from a video
    MultimediaFile thumbnail;  // the small picture shown in the grid
    QString date;
};
JARDIN_RECORD(GaleryThumbnailData, document, thumbnail, date)

}  // namespace jardin
