#pragma once

#include <QString>

#include "services/Json.h"

namespace jardin {

// A file of a post: the medium itself or its preview picture.
struct MultimediaFile {
    QString name;
    QString description;
    QString url;          // absolute download address
    QString contentType;  // MIME type declared at upload
};
JARDIN_RECORD(MultimediaFile, name, description, url, contentType)

}  // namespace jardin
