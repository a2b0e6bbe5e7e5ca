#pragma once

#include <QString>
#include <optional>

#include "runtime/Routine.h"
#include "services/WebClient.h"

namespace jardin {

// The one download of a medium address: a plain GET through the web client (no token). A failure
// is logged and gives nothing.
class MediaDownload {
  public:
    MediaDownload() = delete;

    // `const std::optional<WebResponse> response = co_await MediaDownload::fetch(url);`
    static Task<std::optional<WebResponse>> fetch(QString url);
};

}  // namespace jardin
