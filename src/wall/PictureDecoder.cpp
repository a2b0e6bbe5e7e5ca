#include "PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>

#include "services/WebGLUtilities.h"

namespace jardin {

QImage PictureDecoder::decode(const QByteArray& bytes, std::optional<QSizeF> frame,
                              QString* error) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QSize natural = reader.size();
    if (natural.isValid() &&
        reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        natural.transpose();
    if (frame && natural.isValid() && frame->width() > 0 && frame->height() > 0) {
        const QSizeF fitted = WebGLUtilities::FittedSize(*frame, QSizeF(natural));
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

}  // namespace jardin
