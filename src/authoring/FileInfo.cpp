/*
 * Splits a picked path into the name parts kept beside the file's bytes.
 */
#include "FileInfo.h"

#include <QFileInfo>

namespace jardin {

FileInfo FileInfo::fromPath(const QString& path, qint64 bytes) {
    const QFileInfo file(path);
    FileInfo info;
    info.fullName = file.fileName();
    // Only the part after the last dot counts: "a.tar.gz" gives extension ".gz" and name "a.tar".
    const QString suffix = file.suffix();
    info.extension = suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix;
    info.name = info.fullName.left(info.fullName.size() - info.extension.size());
    info.path = path;
    // The count comes from the caller; the disk is not asked.
    info.length = bytes;
    info.size = bytes;
    return info;
}

}  // namespace jardin
