#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <optional>

namespace jardin {

// Decodes downloaded picture bytes at the size they are shown, so a large photo shown in a small
// frame never occupies its full resolution in memory.
class PictureDecoder {
  public:
    PictureDecoder() = delete;

    // The picture scaled down into `frame` (aspect kept, never enlarged); at its natural size
    // without a frame. A null image, with the reason in `error`, when the bytes are no picture.
    static QImage decode(const QByteArray& bytes, std::optional<QSizeF> frame, QString* error);
};

}  // namespace jardin
