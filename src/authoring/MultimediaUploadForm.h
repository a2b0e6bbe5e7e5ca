#pragma once

#include <QByteArray>
#include <QString>

#include "authoring/MultimediaPOSTData.h"
#include "services/WebRequest.h"

namespace jardin {

// The per-file upload form of a post: "PostId", "Multimedia.File", "Multimedia.FileName",
// "Multimedia.FileDescription", "Multimedia.Thumbnail", in that order. A picture is its own
// thumbnail; any other file gets the placeholder picture as "thumbnail.jpg".
class MultimediaUploadForm {
  public:
    // `fileName` names the "Multimedia.File" part.
    static WebForm build(qint32 postID, const MultimediaPOSTData& item, const QString& fileName);

    // The extension without its dot is one of png PNG jpg JPG JPEG jpeg heic HEIC (case matters).
    static bool IsPicture(const QString& extensionWithDot);
    // The extension of a file name with its dot (".jpg"); empty without one.
    static QString ExtensionOf(const QString& filePath);
    // The resource "videoThumbnail" encoded as JPEG, made once; empty (and logged) when missing.
    static QByteArray PlaceholderThumbnail();
    static QString UserShortFileName();
};

}  // namespace jardin
