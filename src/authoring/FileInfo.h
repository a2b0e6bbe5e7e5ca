#pragma once

#include <QString>
#include <QtGlobal>

namespace jardin {

// What is known of a picked file besides its bytes.
struct FileInfo {
    QString fullName;   // name with extension, the last element of the path ("IMG_0001.jpg")
    QString name;       // without the extension ("IMG_0001")
    QString path;       // as the picker returned it
    qint64 length = 0;  // bytes
    qint64 size = 0;    // bytes; always equal to length
    QString extension;  // with its dot (".jpg"); empty when the name has none

    // The parts of a path and a byte count.
    static FileInfo fromPath(const QString& path, qint64 bytes);
};

}  // namespace jardin
