#include "PickedFileReader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "runtime/Background.h"

namespace jardin {

namespace {

constexpr qint64 kStreamPiece = 1024 * 1024;

// Fills `bytes` (allocated for the expected size) in place, so the file is in memory once: a
// file of known size in that one buffer (a byte more than its size, to see it grew); a pipe or a
// provider's stream in growing pieces.
PickedFileRead readWhole(const QString& path, qint64 maxBytes, QByteArray bytes) {
    PickedFileRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        read.error = file.errorString();
        return read;
    }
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
    // The buffer comes from the interface thread's heap, where it is also freed: memory of the
    // worker threads' own heaps would stay with the process after the file is gone.
    const QFileInfo info(path);
    const qint64 expected = info.isFile() ? info.size() + 1 : kStreamPiece;
    QByteArray bytes(std::min(expected, maxBytes + 1), Qt::Uninitialized);
    return inBackground<PickedFileRead>(
        [path = std::move(path), maxBytes, bytes = std::move(bytes)]() mutable {
            return readWhole(path, maxBytes, std::move(bytes));
        });
}

}  // namespace jardin
