#pragma once

#include "authoring/FileCreated.h"
#include "runtime/Component.h"
#include "runtime/PictureStore.h"
#include "runtime/view/TextLabel.h"

namespace jardin {

// One entry of an attachment area: the picked file's name and a remove control.
class AttachedFileObject : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Entries are created by their attachment area")
    Q_PROPERTY(jardin::TextLabel* fileNameTMP READ fileNameTMP CONSTANT)
    Q_PROPERTY(QString extension READ extension NOTIFY fileChanged)
    // A small preview of a picture (image://pictures/...); empty for other files.
    Q_PROPERTY(QString thumbnailUrl READ thumbnailUrl NOTIFY fileChanged)
  public:
    explicit AttachedFileObject(QObject* parent = nullptr);

    TextLabel* fileNameTMP() const { return fileNameTMP_; }
    const FileCreated& fileDataCreated() const { return fileDataCreated_; }
    QString extension() const { return fileDataCreated_.fileInfo.extension; }
    QString thumbnailUrl() const { return thumbnail_ ? thumbnail_->url() : QString(); }

    static constexpr int kThumbnailSize = 160;

    void InitAttachedFile(const FileCreated& fileData);
    // Bound to the remove control: removes this file from the scene's active area.
    Q_INVOKABLE void OnDeleteClicked();

  signals:
    void fileChanged();

  private:
    Routine ShowThumbnailRoutine(QByteArray bytes);

    TextLabel* fileNameTMP_;
    FileCreated fileDataCreated_;
    PictureRef thumbnail_;
};

}  // namespace jardin
