#include "MediaDownload.h"

#include "wall/WallLog.h"

namespace jardin {

Task<std::optional<WebResponse>> MediaDownload::fetch(QString url) {
    WebResponse response = co_await send(WebRequest::get(url));
    if (response.failed()) {
        qCWarning(lcWall).noquote() << response.errorString;
        co_return std::nullopt;
    }
    co_return response;
}

}  // namespace jardin
