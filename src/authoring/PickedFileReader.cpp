#include "PickedFileReader.h"

#include <QFile>
#include <algorithm>

#include "runtime/Background.h"

namespace jardin {

namespace {

constexpr qint64 kStreamPiece = 1024 * 1024;

PickedFileRead readWhole(const QString& path, qint64 maxBytes) {
    PickedFileRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        read.error = file.errorString();
        return read;
    }
    // Read in place, so the file is in memory once: a file of known size in one buffer of that
    // size (and a byte more, to see it grew); a pipe or a provider's stream in growing pieces.
    const qint64 expected = file.isSequential() ? kStreamPiece : file.size() + 1;
    QByteArray bytes(std::min(expected, maxBytes + 1), Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                break;
            bytes.resize(std::min(filled + kStreamPiece, maxBytes + 1));
        }
        const qint64 got = file.read(bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            read.error = file.errorString();
            return read;
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxBytes) {
        read.tooLarge = true;
        return read;
    }
    bytes.resize(filled);
    read.bytes = std::move(bytes);
    return read;
}

}  // namespace

Suspend<PickedFileRead> readPickedFile(QString path, qint64 maxBytes) {
    return inBackground<PickedFileRead>(
        [path = std::move(path), maxBytes] { return readWhole(path, maxBytes); });
}

}  // namespace jardin
