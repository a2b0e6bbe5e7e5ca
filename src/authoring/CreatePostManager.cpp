#include "CreatePostManager.h"

#include "authoring/AuthoringLog.h"
#include "authoring/MultimediaUploadForm.h"
#include "runtime/Platform.h"
#include "runtime/Ticks.h"
#include "services/WebServicesUtility.h"

namespace jardin {

const QString CreatePostManager::kNoReceivers = QStringLiteral("Debes seleccionar receptores");

void CreatePostManager::CreatePost() {
    qCInfo(lcAuthoring) << "CreatePostManager CreatePost";
    // The qualified call runs the base version; an unqualified one would call this override again
    // without end.
    PostCreationScreen::CreatePost();
}

// A missing list is treated like an empty one: the alert is shown and the result is false.
bool CreatePostManager::ReceiversSelected() {
    qCInfo(lcAuthoring) << "CreatePostManager ReceiverSelected";
    if (receiversListSelected_ && !receiversListSelected_->GetReceiverObjectsAssigned().isEmpty())
        return true;
    showAlert(kNoReceivers);
    return false;
}

void CreatePostManager::logCreateStart() {
    qCInfo(lcAuthoring) << "CreatePostManager CreatePostRutine";
}

// When this returns false the user has already seen the alert from ReceiversSelected, so no
// further message is needed.
bool CreatePostManager::readyToCreate() {
    if (!ReceiversSelected())
        return false;
    qCInfo(lcAuthoring) << "CreatePostManager CreatePostRutine + ReceiversSelected";
    return true;
}

WebRequest CreatePostManager::createRequest() {
    WebForm form;
    form.addField(QStringLiteral("Title"), titleText());
    form.addField(QStringLiteral("Description"), descriptionText());
    form.addField(QStringLiteral("CreationTime"),
                  QString::number(Ticks::fromLocal(Platform::instance().clock().now())));
    form.addField(QStringLiteral("RecieversJson"),
                  receiversListSelected_ ? receiversListSelected_->GetReceiversJSON() : QString());
    return WebServicesUtility::GetFormPostWebRequest(GameServices::createTeacherPost, form);
}

CreationRequests::Content CreatePostManager::createContent() const {
    return PostCreationScreen::createContent()
           << (receiversListSelected_ ? receiversListSelected_->GetReceiversJSON().toUtf8()
                                      : QByteArray());
}

void CreatePostManager::logUploadsStart() {
    qCInfo(lcAuthoring) << "CreatePostManager AddMultimediaCreatePostManager";
}

Task<bool> CreatePostManager::AddMultimediaToPost(qint32 postID, MultimediaPOSTData item) {
    qCInfo(lcAuthoring) << "CreatePostManager AddMultimediaToPost";
    qCInfo(lcAuthoring).noquote() << "multimediaPOSTData.filePath: " + item.filePath;
    WebRequest request = uploadRequest(postID, item, [&] {
        const WebForm form =
            MultimediaUploadForm::build(postID, item, MultimediaUploadForm::UserShortFileName());
        return WebServicesUtility::GetFormPostWebRequest(GameServices::addMultimediaToPost, form);
    });
    co_return co_await SendUpload(std::move(request));
}

void CreatePostManager::logSuccess() {
    qCInfo(lcAuthoring) << "CreatePostManager OnPostCreated";
    qCInfo(lcAuthoring) << "CreatePostManager HandleSuccefullServiceResponse";
}

}  // namespace jardin
