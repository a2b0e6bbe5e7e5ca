#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "runtime/Routine.h"

namespace jardin {

// A document (a PDF, a sheet, anything the viewer does not show) opens with the platform's
// handler: it is downloaded into the app's cache, then that file is handed to the platform. Only
// the backend's own media addresses are opened: http(s) at the scheme, host and port of the
// configured base URL. Anything else (another site, a local file, a script, an app's own scheme)
// is refused without a request.
class DocumentDownload {
  public:
    DocumentDownload() = delete;

    enum class Outcome { Opened, Failed, Refused };
    static constexpr const char* kRefusedText =
        "Este archivo no es del jardín y no se abrirá por seguridad.";

    // Failures and refusals are logged.
    static Task<Outcome> open(QString url);

    // Whether `url` is on the backend the endpoint configuration names.
    static bool isBackendAddress(const QUrl& url);

    // Where the document of `url` is kept: a folder of its own per address under the cache, and a
    // file name made only of safe characters from the address's last segment, with the extension
    // of `contentType` when that name has none.
    static QString cachePath(const QString& url, const QByteArray& contentType);
};

}  // namespace jardin
