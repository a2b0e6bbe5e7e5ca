#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <optional>

#include "runtime/Awaitables.h"

namespace jardin {

struct DecodedPicture {
    QImage image;   // null when the bytes are no picture, or one too large to decode
    QString error;  // why it is null
};

// Decodes downloaded picture bytes at the size they are shown, so a large photo shown in a small
// frame never occupies its full resolution in memory. A picture whose header announces more than
// kMaxPixels is refused before any decoding.
class PictureDecoder {
  public:
    PictureDecoder() = delete;

    static constexpr qint64 kMaxPixels = 40'000'000;

    // How the picture meets its frame: it fits inside it, or it covers it (for a view that crops).
    enum class Fit { Inside, Cover };

    // The picture scaled down to `frame` (aspect kept, never enlarged); at its natural size
    // without a frame. A null image, with the reason in `error`, when the bytes are no picture.
    // Safe on any thread.
    static QImage decode(const QByteArray& bytes, std::optional<QSizeF> frame, QString* error,
                         Fit fit = Fit::Inside);

    // The same, decoded on a worker thread; the routine waits on the interface thread:
    // `co_await PictureDecoder::decodeInBackground(bytes, frame)`.
    static Suspend<DecodedPicture> decodeInBackground(QByteArray bytes, std::optional<QSizeF> frame,
                                                      Fit fit = Fit::Inside);
};

}  // namespace jardin
