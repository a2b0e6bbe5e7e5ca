#include "AttachedFileObject.h"

#include "authoring/MobileAttachFile.h"
#include "runtime/Scene.h"

namespace jardin {

AttachedFileObject::AttachedFileObject(QObject* parent)
    : Component(parent), fileNameTMP_(new TextLabel(this)) {}

void AttachedFileObject::InitAttachedFile(const FileCreated& fileData) {
    fileDataCreated_ = fileData;
    fileNameTMP_->setText(fileData.fileInfo.name);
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
