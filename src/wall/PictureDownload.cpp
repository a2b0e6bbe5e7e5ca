#include "PictureDownload.h"

#include "services/AccountCache.h"
#include "wall/MediaDownload.h"
#include "wall/PictureDecoder.h"
#include "wall/WallLog.h"

namespace jardin {

namespace {

// The bytes kept on the device from an earlier download, when they are still there.
std::optional<QByteArray> cachedBytes(const QString& url) {
    DiskCache* cache = AccountCache::pictures();
    return cache ? cache->get(url) : std::nullopt;
}

void keepBytes(const QString& url, const QByteArray& bytes) {
    if (DiskCache* cache = AccountCache::pictures())
        cache->put(url, bytes);
}

}  // namespace

Task<PictureDownload::Result> PictureDownload::fetch(QString url, std::optional<QSizeF> frame) {
    if (std::optional<QByteArray> cached = cachedBytes(url)) {
        DecodedPicture decoded = co_await PictureDecoder::decodeInBackground(*cached, frame);
        if (!decoded.image.isNull())
            co_return Result{PictureStore::instance().add(std::move(decoded.image)), true};
        if (DiskCache* cache = AccountCache::pictures())  // damaged on the device: asked again
            cache->remove(url);
    }
    std::optional<WebResponse> response = co_await MediaDownload::fetch(url);
    if (!response)
        co_return Result{};
    DecodedPicture decoded = co_await PictureDecoder::decodeInBackground(response->body, frame);
    if (decoded.image.isNull()) {
        qCWarning(lcWall).noquote() << "Not a picture at" << url + ":" << decoded.error;
        co_return Result{nullptr, true};
    }
    keepBytes(url, response->body);
    co_return Result{PictureStore::instance().add(std::move(decoded.image)), true};
}

}  // namespace jardin
