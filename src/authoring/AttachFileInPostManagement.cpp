/*
 * Sends a click on the attach button to the MobileAttachFile that shares this component's view
 * object, and lets the mode decide which picker opens. The partner is looked up in the scene at
 * start and again on a click if it is not known yet.
 */
#include "AttachFileInPostManagement.h"

#include "authoring/MobileAttachFile.h"
#include "runtime/Scene.h"

namespace jardin {

void AttachFileInPostManagement::setAttachType(AttachType type) {
    if (attachType_ == type)
        return;
    attachType_ = type;
    emit attachTypeChanged();
}

void AttachFileInPostManagement::setOpenFileDialogButton(Button* button) {
    if (openFileDialogButton_ == button)
        return;
    // Without this, a button that was replaced would go on opening the picker.
    if (openFileDialogButton_)
        disconnect(openFileDialogButton_, &Button::clicked, this, nullptr);
    openFileDialogButton_ = button;
    if (button)
        connect(button, &Button::clicked, this, &AttachFileInPostManagement::OpenFileDialog);
    emit bindingsChanged();
}

void AttachFileInPostManagement::start() {
    mobileAttachFile_ = findMobileAttachFile();
}

MobileAttachFile* AttachFileInPostManagement::findMobileAttachFile() const {
    for (MobileAttachFile* area : Scene::findAll<MobileAttachFile>())
        if (area->viewObject() == viewObject())
            return area;
    return nullptr;
}

void AttachFileInPostManagement::OpenFileDialog() {
    // The pointer is null if the area was not there at start or has been destroyed since, so the
    // search is repeated before giving up.
    if (!mobileAttachFile_)
        mobileAttachFile_ = findMobileAttachFile();
    if (!mobileAttachFile_)
        return;
    if (attachType_ == POST)
        mobileAttachFile_->SelectMediaFromGallery();
    else
        mobileAttachFile_->OpenPopUp();
}

void AttachFileInPostManagement::CleanupButtonOnClickHandler() {
    // The texts are cleared as a pair; if either one is not bound, neither changes.
    if (fileNameText_ && fileInfoText_) {
        fileNameText_->setText(QString());
        fileInfoText_->setText(QString());
    }
}

AttachFileInPostManagement::AttachType AttachFileInPostManagement::modeOf(
    const ViewObject* viewObject) {
    for (AttachFileInPostManagement* manager : Scene::findAll<AttachFileInPostManagement>())
        if (manager->viewObject() == viewObject)
            return manager->attachType();
    return POST;
}

}  // namespace jardin
