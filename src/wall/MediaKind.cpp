#include "MediaKind.h"

#include <QStringList>
#include <QUrl>

namespace jardin::MediaKind {

namespace {

bool isUnknown(const QString& contentType) {
    const QString type = contentType.trimmed();
    return type.isEmpty() ||
           type.compare(QLatin1String("application/octet-stream"), Qt::CaseInsensitive) == 0;
}

MultimediaType ofFileName(const QString& address) {
    static const QStringList pictures{"jpg", "jpeg", "png", "gif", "webp", "bmp", "heic", "heif"};
    static const QStringList videos{"mp4", "m4v", "mov", "avi", "webm", "mkv", "3gp"};
    const QString name = QUrl(address).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return MultimediaType::none;
    const QString suffix = name.mid(dot + 1).toLower();
    if (pictures.contains(suffix))
        return MultimediaType::image;
    if (videos.contains(suffix))
        return MultimediaType::video;
    return MultimediaType::none;
}

}  // namespace

MultimediaType of(const QString& contentType, const QString& address) {
    if (contentType.contains(QLatin1String("video")))
        return MultimediaType::video;
    if (contentType.contains(QLatin1String("image")))
        return MultimediaType::image;
    if (isUnknown(contentType))
        return ofFileName(address);
    return MultimediaType::none;
}

}  // namespace jardin::MediaKind
