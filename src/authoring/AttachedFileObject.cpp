/*
 * Shows one picked file by name and, for a picture, decodes a small preview in the background. The
 * fileChanged signal is emitted once for the new file and again when its preview is ready. Removal
 * is handed to the attachment area, which owns the list.
 */
#include "AttachedFileObject.h"

#include "authoring/MobileAttachFile.h"
#include "runtime/Scene.h"
#include "wall/PictureDecoder.h"

namespace jardin {

namespace {

bool looksLikePicture(const QString& extension) {
    static const QStringList pictures = {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp"};
    // The extension must include its dot: ".JPG" matches, "jpg" does not.
    return pictures.contains(extension, Qt::CaseInsensitive);
}

}  // namespace

AttachedFileObject::AttachedFileObject(QObject* parent)
    : Component(parent), fileNameTMP_(new TextLabel(this)) {}

void AttachedFileObject::InitAttachedFile(const FileCreated& fileData) {
    fileDataCreated_ = fileData;
    fileNameTMP_->setText(fileData.fileInfo.name);
    thumbnail_ = nullptr;
    // Stops the decoding of an earlier file, whose picture could otherwise appear beside the new
    // name.
    routines.stopAll();
    if (looksLikePicture(fileData.fileInfo.extension))
        routines.start(ShowThumbnailRoutine(fileData.data));
    emit fileChanged();
}

// Decoded off the interface thread, at the size it is shown, so a large picture neither stalls
// the screen nor costs much memory.
Routine AttachedFileObject::ShowThumbnailRoutine(QByteArray bytes) {
    const DecodedPicture decoded = co_await PictureDecoder::decodeInBackground(
        std::move(bytes), QSizeF(kThumbnailSize, kThumbnailSize), PictureDecoder::Fit::Cover);
    if (decoded.image.isNull())
        co_return;
    thumbnail_ = PictureStore::instance().add(decoded.image);
    emit fileChanged();
}

void AttachedFileObject::OnDeleteClicked() {
    for (MobileAttachFile* area : Scene::findAll<MobileAttachFile>()) {
        // The first enabled area gets the request, with the file's full name as the key.
        if (area->isEnabled()) {
            area->FreeLoadedFileFromList(fileDataCreated_.fileInfo.fullName);
            return;
        }
    }
}

}  // namespace jardin
