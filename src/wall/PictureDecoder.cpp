/*
 * Reads the size from the picture's header first and decides from it whether to refuse, shrink or
 * decode as is. Shrinking is left to the reader, so no full-size image is produced here just to be
 * scaled down. The background form runs the same function and returns image and error together.
 */
#include "PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>

#include "runtime/Background.h"
#include "services/WebGLUtilities.h"

namespace jardin {

QImage PictureDecoder::decode(const QByteArray& bytes, std::optional<QSizeF> frame, QString* error,
                              Fit fit) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QSize natural = reader.size();
    // The product is taken in 64 bits: 50,000 × 50,000 is 2,500,000,000, too much for a 32-bit
    // int. A format that gives no size ahead of decoding skips this check and the scaling.
    if (natural.isValid() && qint64(natural.width()) * natural.height() > kMaxPixels) {
        if (error)
            *error = QStringLiteral("%1 × %2 pixels is more than this app decodes")
                         .arg(natural.width())
                         .arg(natural.height());
        return {};
    }
    if (natural.isValid() &&
        reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        natural.transpose();
    if (frame && natural.isValid() && frame->width() > 0 && frame->height() > 0) {
        const QSizeF fitted = fit == Fit::Inside
                                  ? WebGLUtilities::FittedSize(*frame, QSizeF(natural))
                                  : QSizeF(natural).scaled(*frame, Qt::KeepAspectRatioByExpanding);
        // A 4000 × 3000 photo with a quarter turn counts as 3000 × 4000; covering a 360 × 640
        // frame gives 480 × 640, which the reader receives as 640 × 480.
        const QSize shown(std::max(1, int(std::ceil(fitted.width()))),
                          std::max(1, int(std::ceil(fitted.height()))));
        if (shown.width() < natural.width() || shown.height() < natural.height()) {
            // The reader scales before the orientation transform.
            const bool rotated =
                reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
            reader.setScaledSize(rotated ? shown.transposed() : shown);
        }
    }
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

Suspend<DecodedPicture> PictureDecoder::decodeInBackground(QByteArray bytes,
                                                           std::optional<QSizeF> frame, Fit fit) {
    return inBackground<DecodedPicture>([bytes = std::move(bytes), frame, fit] {
        DecodedPicture decoded;
        decoded.image = decode(bytes, frame, &decoded.error, fit);
        return decoded;
    });
}

}  // namespace jardin
