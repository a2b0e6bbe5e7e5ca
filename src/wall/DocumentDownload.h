#pragma once

#include <QByteArray>
#include <QString>

#include "runtime/Routine.h"

namespace jardin {

// A document (a PDF, a sheet, anything the viewer does not show) opens with the platform's
// handler: it is downloaded into the app's cache, then that file is handed to the platform.
class DocumentDownload {
  public:
    DocumentDownload() = delete;

    // True when the file was handed to the platform; failures are logged.
    static Task<bool> open(QString url);

    // Where the document of `url` is kept: a folder of its own per address under the cache, and a
    // file name made only of safe characters from the address's last segment, with the extension
    // of `contentType` when that name has none.
    static QString cachePath(const QString& url, const QByteArray& contentType);
};

}  // namespace jardin
