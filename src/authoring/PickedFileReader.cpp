#include "PickedFileReader.h"

#include <QFile>
#include <algorithm>

#include "runtime/Background.h"

namespace jardin {

namespace {

PickedFileRead readWhole(const QString& path, qint64 maxBytes) {
    PickedFileRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    // A file of known size is read in one piece; a pipe or a provider's stream until its end.
    read.bytes.reserve(std::min(file.size(), maxBytes) + 1);
    while (read.bytes.size() <= maxBytes) {
        const QByteArray piece = file.read(maxBytes + 1 - read.bytes.size());
        if (piece.isEmpty())
            break;
        read.bytes.append(piece);
    }
    if (file.error() != QFileDevice::NoError) {
        read.error = file.errorString();
        read.bytes.clear();
    } else if (read.bytes.size() > maxBytes) {
        read.tooLarge = true;
        read.bytes.clear();
    }
    return read;
}

}  // namespace

Suspend<PickedFileRead> readPickedFile(QString path, qint64 maxBytes) {
    return inBackground<PickedFileRead>(
        [path = std::move(path), maxBytes] { return readWhole(path, maxBytes); });
}

}  // namespace jardin
