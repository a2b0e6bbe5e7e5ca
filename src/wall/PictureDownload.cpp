#include "PictureDownload.h"

#include "wall/MediaDownload.h"
#include "wall/PictureDecoder.h"
#include "wall/WallLog.h"

namespace jardin {

Task<PictureDownload::Result> PictureDownload::fetch(QString url, std::optional<QSizeF> frame) {
    std::optional<WebResponse> response = co_await MediaDownload::fetch(url);
    if (!response)
        co_return Result{};
    DecodedPicture decoded =
        co_await PictureDecoder::decodeInBackground(std::move(response->body), frame);
    if (decoded.image.isNull()) {
        qCWarning(lcWall).noquote() << "Not a picture at" << url + ":" << decoded.error;
        co_return Result{nullptr, true};
    }
    co_return Result{PictureStore::instance().add(std::move(decoded.image)), true};
}

}  // namespace jardin
