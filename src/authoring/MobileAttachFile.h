#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <optional>

#include "authoring/AttachedFileObject.h"
#include "authoring/FileCreated.h"
#include "runtime/Awaitables.h"
#include "runtime/Component.h"
#include "runtime/view/Container.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"
#include "ui/AlertPanel.h"

namespace jardin {

// The files of an attachment area: opens the device pickers, reads the picked file into memory
// and shows one entry per file. A message area holds one file at a time.
//
// A picked file is read on a worker thread, so a large video never stalls the screen; files
// picked meanwhile wait their turn and appear in the order they were picked. `reading` holds
// until every picked file was read (or refused).
class MobileAttachFile : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool videoAllowed MEMBER videoAllowed NOTIFY settingsChanged)
    // Files larger than this many bytes are refused with an alert.
    Q_PROPERTY(qint64 maxFileSize MEMBER maxFileSize NOTIFY settingsChanged)
    Q_PROPERTY(
        jardin::Container* fileObjectsParent MEMBER fileObjectsParent_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::ViewObject* selectfileTypePopUp MEMBER selectfileTypePopUp_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* fileNameText MEMBER fileNameText_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* fileInfoText MEMBER fileInfoText_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::AlertPanel* alertPanel MEMBER alertPanel_ NOTIFY bindingsChanged)
    Q_PROPERTY(bool hasLoadedFile READ hasLoadedFile NOTIFY loadedFileChanged)
    Q_PROPERTY(QStringList fileTypes READ fileTypes NOTIFY fileTypesChanged)
    Q_PROPERTY(bool reading READ reading NOTIFY readingChanged)
  public:
    static constexpr qint64 kDefaultMaxFileSize = 100 * 1024 * 1024;

    explicit MobileAttachFile(QObject* parent = nullptr) : Component(parent) {}

    bool videoAllowed = false;
    qint64 maxFileSize = kDefaultMaxFileSize;

    void setFileObjectsParent(Container* container) { fileObjectsParent_ = container; }
    void setSelectfileTypePopUp(ViewObject* popUp) { selectfileTypePopUp_ = popUp; }
    void setAlertPanel(AlertPanel* panel) { alertPanel_ = panel; }

    const std::optional<FileCreated>& loadedFile() const { return loadedFile_; }
    bool hasLoadedFile() const { return loadedFile_.has_value(); }
    const QByteArray& dataBytes() const { return data_bytes; }
    QList<AttachedFileObject*> instantiatedFileObjects() const;
    QStringList fileTypes() const { return fileTypes_; }
    bool reading() const { return !pendingReads_.isEmpty(); }
    // Waits until every file picked so far was read: `co_await area->untilRead()`.
    Suspend<Nothing> untilRead();

    void SelectMediaFromGallery();
    void SelectFile();
    void OpenPopUp();
    void FreeLoadedFileFromList(const QString& fileFullName);
    void FreeAllLoadedFilesFromList();
    // Removes that very entry (a file that went up), whatever other entries share its name.
    void FreeAttachedFile(AttachedFileObject* entry);
    void CleanupButtonOnClickHandler();

    // What a picker hands back; also the way in for a path picked elsewhere.
    void FilePickedAndroid(const std::optional<QString>& path);

    // "100 MB" for the default limit.
    static QString sizeText(qint64 bytes);

  signals:
    void settingsChanged();
    void bindingsChanged();
    void loadedFileChanged();
    void fileTypesChanged();
    void readingChanged();

  private:
    Routine pickFromGallery();
    Routine pickDocument();
    Routine ReadPickedFilesRutine();
    void InstantiateFileObject(const FileCreated& fileData);
    void showTooLarge();
    void destroyEntry(AttachedFileObject* entry);
    void setLoadedFile(std::optional<FileCreated> file);
    void setFileTypes(QStringList types);
    bool isMessageArea() const;

    QByteArray data_bytes;
    QList<QPointer<AttachedFileObject>> instantiatedFileObjects_;
    std::optional<FileCreated> loadedFile_;
    QStringList fileTypes_;
    QStringList pendingReads_;  // picked paths not read yet, in picking order
    QPointer<Container> fileObjectsParent_;
    QPointer<ViewObject> selectfileTypePopUp_;
    QPointer<TextLabel> fileNameText_;
    QPointer<TextLabel> fileInfoText_;
    QPointer<AlertPanel> alertPanel_;
};

}  // namespace jardin
