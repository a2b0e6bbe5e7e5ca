#pragma once

#include <QString>

#include "wall/MultimediaType.h"

namespace jardin {

// What a medium is, for choosing where it opens: pictures and videos in the viewer, anything else
// (`none`) as a document with the platform's handler. The record's media type decides; a record
// that does not know it (empty, or "application/octet-stream") is decided by the extension of the
// file name at the end of its address, never by a word elsewhere in the address.
namespace MediaKind {

MultimediaType of(const QString& contentType, const QString& address);

}  // namespace MediaKind

}  // namespace jardin
