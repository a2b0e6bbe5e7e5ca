#include "AttachedFileObject.h"

#include <QBuffer>
#include <QImageReader>

#include "authoring/MobileAttachFile.h"
#include "runtime/Scene.h"

namespace jardin {

namespace {

// Decoded at the size it is shown, so a large picture costs little memory.
PictureRef previewOf(const QByteArray& bytes, int size) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return nullptr;
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > size || full.height() > size))
        reader.setScaledSize(full.scaled(size, size, Qt::KeepAspectRatioByExpanding));
    const QImage image = reader.read();
    return image.isNull() ? nullptr : PictureStore::instance().add(image);
}

bool looksLikePicture(const QString& extension) {
    static const QStringList pictures = {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp"};
    return pictures.contains(extension, Qt::CaseInsensitive);
}

}  // namespace

AttachedFileObject::AttachedFileObject(QObject* parent)
    : Component(parent), fileNameTMP_(new TextLabel(this)) {}

void AttachedFileObject::InitAttachedFile(const FileCreated& fileData) {
    fileDataCreated_ = fileData;
    fileNameTMP_->setText(fileData.fileInfo.name);
    thumbnail_ = looksLikePicture(fileData.fileInfo.extension)
                     ? previewOf(fileData.data, kThumbnailSize)
                     : nullptr;
    emit fileChanged();
}

void AttachedFileObject::OnDeleteClicked() {
    for (MobileAttachFile* area : Scene::findAll<MobileAttachFile>()) {
        if (area->isEnabled()) {
            area->FreeLoadedFileFromList(fileDataCreated_.fileInfo.fullName);
            return;
        }
    }
}

}  // namespace jardin
