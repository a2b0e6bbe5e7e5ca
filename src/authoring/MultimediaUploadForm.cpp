/*
 * Builds the multipart form that carries one picked file into an existing post. build() takes the
 * extension from the item's full name, and that one string decides both the content type and what
 * is sent as thumbnail. The names sent in the form come from the caller or from the signed-in
 * user's id, not from the picked file. The methods are static, and the state kept between calls is
 * the placeholder JPEG, encoded on first need.
 */
#include "MultimediaUploadForm.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "authoring/AuthoringLog.h"
#include "services/WebGLUtilities.h"
#include "services/WebServicesUtility.h"
#include "session/AutoLoginController.h"

namespace jardin {

namespace {

constexpr int kThumbnailQuality = 85;

QByteArray encodePlaceholder() {
    // Reading SVG needs Qt's SVG image plugin; without it, as with a missing resource, read()
    // gives a null image and the result is empty.
    QImageReader reader(QStringLiteral(":/videoThumbnail"), "svg");
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel, so the picture becomes opaque RGB first.
    picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", kThumbnailQuality);
    return jpeg;
}

}  // namespace

QString MultimediaUploadForm::UserShortFileName() {
    return WebGLUtilities::GetShortFileName(QString::number(AutoLoginController::UserID()));
}

QString MultimediaUploadForm::ExtensionOf(const QString& filePath) {
    // Only the part after the last dot counts: "a.tar.gz" gives ".gz".
    const QString suffix = QFileInfo(filePath).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

bool MultimediaUploadForm::IsPicture(const QString& extensionWithDot) {
    static const QStringList pictures = {"png",  "PNG",  "jpg",  "JPG",
                                         "JPEG", "jpeg", "heic", "HEIC"};
    // mid(1) drops the dot; an empty extension stays empty and is no picture, and neither is
    // ".Jpg".
    return pictures.contains(extensionWithDot.mid(1), Qt::CaseSensitive);
}

QByteArray MultimediaUploadForm::PlaceholderThumbnail() {
    // A failed encoding is kept as well: later calls log again but do not retry.
    static const QByteArray jpeg = encodePlaceholder();
    if (jpeg.isEmpty())
        qCWarning(lcAuthoring) << "videoThumbnail == null";
    return jpeg;
}

WebForm MultimediaUploadForm::build(qint32 postID, const MultimediaPOSTData& item,
                                    const QString& fileName) {
    const QString extension = ExtensionOf(item.filePath);
    const QString contentType = WebServicesUtility::GetFileContentType(extension);
    qCInfo(lcAuthoring).noquote() << "contentType: " + contentType;
    const bool picture = IsPicture(extension);

    WebForm form;
    form.addField(QStringLiteral("PostId"), QString::number(postID));
    form.addBinaryData(QStringLiteral("Multimedia.File"), item.file, fileName, contentType);
    form.addField(QStringLiteral("Multimedia.FileName"), UserShortFileName());
    form.addField(QStringLiteral("Multimedia.FileDescription"), UserShortFileName());
    if (picture)
        form.addBinaryData(QStringLiteral("Multimedia.Thumbnail"), item.file, UserShortFileName(),
                           contentType);
    else
        form.addBinaryData(QStringLiteral("Multimedia.Thumbnail"), PlaceholderThumbnail(),
                           QStringLiteral("thumbnail.jpg"), QStringLiteral("image/jpeg"));
    return form;
}

}  // namespace jardin
