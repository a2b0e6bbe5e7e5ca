#include "MobileAttachFile.h"

#include <QFileInfo>

#include "authoring/AttachFileInPostManagement.h"
#include "authoring/AuthoringLog.h"
#include "authoring/PickedFileReader.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "ui/AlertPanel.h"

namespace jardin {

// Skips entries destroyed elsewhere, so the result can be shorter than the stored list. It is a
// fresh list, which callers can walk while they destroy the entries.
QList<AttachedFileObject*> MobileAttachFile::instantiatedFileObjects() const {
    QList<AttachedFileObject*> entries;
    for (const auto& entry : instantiatedFileObjects_)
        if (entry)
            entries.append(entry);
    return entries;
}

bool MobileAttachFile::isMessageArea() const {
    return AttachFileInPostManagement::modeOf(viewObject()) == AttachFileInPostManagement::MESSAGE;
}

Suspend<Nothing> MobileAttachFile::untilRead() {
    // Captures a QPointer instead of this, so the wait also ends if the area is destroyed
    // meanwhile.
    return until([area = QPointer<MobileAttachFile>(this)] { return !area || !area->reading(); });
}

void MobileAttachFile::SelectMediaFromGallery() {
    QStringList types{QStringLiteral("image/*")};
    if (videoAllowed)
        types << QStringLiteral("video/*");
    setFileTypes(types);
    routines.start(pickFromGallery());
}

Routine MobileAttachFile::pickFromGallery() {
    const auto path =
        co_await Platform::instance().filePicker().pickGalleryItem(QString(), videoAllowed);
    if (path)
        FilePickedAndroid(path);
}

void MobileAttachFile::SelectFile() {
    // Must precede the start of pickDocument, which passes fileTypes_ to the picker.
    setFileTypes({FilePicker::fileTypeForExtension(QStringLiteral("pdf"))});
    routines.start(pickDocument());
}

Routine MobileAttachFile::pickDocument() {
    const auto path = co_await Platform::instance().filePicker().pickFile(fileTypes_);
    if (path)
        FilePickedAndroid(path);
    else
        qCInfo(lcAuthoring) << "Operation cancelled";
}

void MobileAttachFile::OpenPopUp() {
    if (selectfileTypePopUp_)
        selectfileTypePopUp_->setActive(true);
}

// Whole mebibytes print without decimals, other sizes from 1 MB up with one, and smaller ones as
// KB rounded up: 104857600 gives "100 MB", 1572864 gives "1.5 MB", and 1500 gives (1500 + 1023) /
// 1024 = "2 KB".
QString MobileAttachFile::sizeText(qint64 bytes) {
    constexpr qint64 mebibyte = 1024 * 1024;
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        return QStringLiteral("%1 MB").arg(bytes / mebibyte);
    if (bytes >= mebibyte)
        return QStringLiteral("%1 MB").arg(double(bytes) / mebibyte, 0, 'f', 1);
    return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

void MobileAttachFile::FilePickedAndroid(const std::optional<QString>& path) {
    if (!path)
        return;
    // The size is checked before reading: the whole file is held in memory until it is sent.
    const QFileInfo info(*path);
    // A file of exactly maxFileSize is accepted. A path that does not exist passes this check and
    // goes on to the reader.
    if (info.exists() && info.size() > maxFileSize) {
        qCInfo(lcAuthoring) << "File too large to attach:" << info.fileName() << info.size()
                            << "bytes";
        showTooLarge();
        return;
    }
    pendingReads_.append(*path);
    // Only the path that makes the queue non-empty starts the routine; later ones are picked up by
    // the loop already running, so two reads never overlap.
    if (pendingReads_.size() == 1) {
        emit readingChanged();
        routines.start(ReadPickedFilesRutine());
    }
}

Routine MobileAttachFile::ReadPickedFilesRutine() {
    while (!pendingReads_.isEmpty()) {
        // A copy, because another pick may append to the list during the read and invalidate a
        // reference.
        const QString path = pendingReads_.first();
        const PickedFileRead read = co_await readPickedFile(path, maxFileSize);
        // Removed only after the read. Taking it out earlier would empty the queue, make reading()
        // false too soon and let the next pick start a second routine.
        pendingReads_.removeFirst();
        const QString name = QFileInfo(path).fileName();
        if (!read.error.isEmpty()) {
            qCWarning(lcAuthoring) << "The picked file cannot be read:" << name << read.error;
        } else if (read.tooLarge) {
            // It grew between the check and the read.
            qCInfo(lcAuthoring) << "File too large to attach:" << name;
            showTooLarge();
        } else {
            data_bytes = read.bytes;
            // The size is taken from the bytes actually read, not from the earlier check. The
            // QByteArray copies share one buffer, so the content is not duplicated.
            FileCreated created{FileInfo::fromPath(path, read.bytes.size()), read.bytes};
            setLoadedFile(created);
            InstantiateFileObject(created);
        }
    }
    // Sent after the last entry is in place, so listeners find the area complete.
    emit readingChanged();
}

void MobileAttachFile::showTooLarge() {
    AlertPanel::ShowIn(alertPanel_,
                       QStringLiteral("El archivo supera el límite de %1 y no se adjuntó.")
                           .arg(sizeText(maxFileSize)));
}

void MobileAttachFile::InstantiateFileObject(const FileCreated& fileData) {
    if (!instantiatedFileObjects_.isEmpty() && isMessageArea()) {
        for (AttachedFileObject* entry : instantiatedFileObjects())
            destroyEntry(entry);
        instantiatedFileObjects_.clear();
    }
    if (!fileObjectsParent_) {
        qCWarning(lcAuthoring) << "The attachment area has no place for its entries";
        return;
    }
    auto* entry = fileObjectsParent_->instantiate<AttachedFileObject>();
    entry->complete();
    entry->InitAttachedFile(fileData);
    instantiatedFileObjects_.append(entry);
}

// Removes the first entry with this name, so of two files named alike the one added earlier goes.
void MobileAttachFile::FreeLoadedFileFromList(const QString& fileFullName) {
    for (qsizetype i = 0; i < instantiatedFileObjects_.size(); ++i) {
        // The raw pointer is taken first, since removeAt drops the QPointer that held it.
        AttachedFileObject* entry = instantiatedFileObjects_[i];
        if (!entry || entry->fileDataCreated().fileInfo.fullName != fileFullName)
            continue;
        instantiatedFileObjects_.removeAt(i);
        destroyEntry(entry);
        if (isMessageArea())
            setLoadedFile(std::nullopt);
        return;
    }
}

void MobileAttachFile::FreeAttachedFile(AttachedFileObject* entry) {
    if (!entry || !instantiatedFileObjects_.removeOne(entry))
        return;
    destroyEntry(entry);
}

void MobileAttachFile::FreeAllLoadedFilesFromList() {
    for (AttachedFileObject* entry : instantiatedFileObjects())
        destroyEntry(entry);
    instantiatedFileObjects_ = {};
    setFileTypes({});
    if (isMessageArea())
        setLoadedFile(std::nullopt);
}

void MobileAttachFile::CleanupButtonOnClickHandler() {
    setLoadedFile(std::nullopt);
}

// An entry still in the container is destroyed through it; one that is not, or whose container is
// gone, is deleted later by the event loop.
void MobileAttachFile::destroyEntry(AttachedFileObject* entry) {
    if (fileObjectsParent_ && fileObjectsParent_->siblingIndex(entry) >= 0)
        fileObjectsParent_->destroy(entry);
    else
        entry->deleteLater();
}

void MobileAttachFile::setLoadedFile(std::optional<FileCreated> file) {
    const bool had = loadedFile_.has_value();
    loadedFile_ = std::move(file);
    // Replacing one file with another also notifies, although hasLoadedFile stays true; clearing
    // an already empty slot does not.
    if (had || loadedFile_)
        emit loadedFileChanged();
}

void MobileAttachFile::setFileTypes(QStringList types) {
    if (fileTypes_ == types)
        return;
    fileTypes_ = std::move(types);
    emit fileTypesChanged();
}

}  // namespace jardin
