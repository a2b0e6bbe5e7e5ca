#pragma once

#include <QSizeF>
#include <QString>
#include <optional>

#include "runtime/PictureStore.h"
#include "runtime/Routine.h"

namespace jardin {

// The one way a picture comes from a medium address: from the signed-in account's picture cache
// when its bytes are there, otherwise a plain GET through the web client (no token) whose bytes
// are then cached; decoded off the interface thread at the size it is shown, kept in the picture
// store. Failures are logged.
class PictureDownload {
  public:
    PictureDownload() = delete;

    struct Result {
        PictureRef picture;       // null when the download failed or the bytes are no picture
        bool downloaded = false;  // the bytes arrived (then a null picture means: no picture)
    };

    // `const auto result = co_await PictureDownload::fetch(url, frame);`
    static Task<Result> fetch(QString url, std::optional<QSizeF> frame);
};

}  // namespace jardin
