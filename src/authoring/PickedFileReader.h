#pragma once

#include <QByteArray>
#include <QString>

#include "runtime/Awaitables.h"

namespace jardin {

// What reading a picked file gave: its bytes, or why there are none.
struct PickedFileRead {
    QByteArray bytes;
    QString error;          // the file could not be opened or read
    bool tooLarge = false;  // more than the limit (it grew after it was picked)
};

// Reads the whole file at `path`, at most `maxBytes` of it, on a worker thread:
// `co_await readPickedFile(path, maxBytes)`.
Suspend<PickedFileRead> readPickedFile(QString path, qint64 maxBytes);

}  // namespace jardin
