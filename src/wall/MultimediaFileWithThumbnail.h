#pragma once

#include <QString>

#include "wall/MultimediaFile.h"

namespace jardin {

struct MultimediaFileWithThumbnail {
    MultimediaFile document;
    MultimediaFile thumbnail;  // preview picture of videos and documents
    QString date;              // upload date
};
JARDIN_RECORD(MultimediaFileWithThumbnail, document, thumbnail, date)

}  // namespace jardin
