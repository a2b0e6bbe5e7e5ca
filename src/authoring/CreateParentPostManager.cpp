#include "CreateParentPostManager.h"

#include "authoring/AuthoringLog.h"
#include "authoring/MultimediaUploadForm.h"
#include "runtime/Platform.h"
#include "runtime/SceneLoader.h"
#include "runtime/Ticks.h"
#include "services/NetworkLimits.h"
#include "services/WebClient.h"
#include "services/WebServicesUtility.h"
#include "session/AutoLoginController.h"

namespace jardin {

const QString CreateParentPostManager::kLeaveQuestion =
    QStringLiteral("Se está subiendo la publicación; ¿salir y cancelar la subida?");

CreateParentPostManager::CreateParentPostManager(QObject* parent)
    : PostCreationScreen(parent), leaveQuestionTMP_(new TextLabel(this)) {
    leaveQuestionTMP_->setText(kLeaveQuestion);
    leaveQuestionTMP_->setActive(false);
    // Once the post is up there is nothing left to cancel.
    connect(this, &PostCreationScreen::busyChanged, this, [this] {
        if (!busy())
            StayInEditor();
    });
}

void CreateParentPostManager::BackToAppScene(const QString& sceneName) {
    if (!busy()) {
        leave(sceneName);
        return;
    }
    leavingTo_ = sceneName;
    leaveQuestionTMP_->setActive(true);
}

void CreateParentPostManager::ConfirmLeave() {
    if (leaveQuestionTMP_->active())
        leave(leavingTo_);
}

void CreateParentPostManager::StayInEditor() {
    leaveQuestionTMP_->setActive(false);
}

void CreateParentPostManager::leave(const QString& sceneName) {
    leaveQuestionTMP_->setActive(false);
    AutoLoginController::performAutoLogin = true;
    SceneLoader::instance()->load(sceneName);
}

WebRequest CreateParentPostManager::createRequest() {
    WebForm form;
    form.addField(QStringLiteral("Title"), titleText());
    form.addField(QStringLiteral("Description"), descriptionText());
    // The local time at which the request is built, as ticks in decimal text.
    form.addField(QStringLiteral("CreationTime"),
                  QString::number(Ticks::fromLocal(Platform::instance().clock().now())));
    return WebServicesUtility::GetFormPostWebRequest(GameServices::createParentPost, form);
}

Task<bool> CreateParentPostManager::AddMultimediaToPost(qint32 postID, MultimediaPOSTData item) {
    qCInfo(lcAuthoring) << "adding multimedia to post";
    WebRequest request = uploadRequest(postID, item, [&] {
        const WebForm form = MultimediaUploadForm::build(postID, item, item.filePath);
        WebRequest built =
            WebServicesUtility::GetFormPostWebRequest(GameServices::addMultimediaToPost, form);
        built.timeoutMs = NetworkLimits::uploadTimeoutMs(kUploadTimeoutMs);
        return built;
    });
    WebResponse answer;
    const bool uploaded = co_await SendUpload(std::move(request), &answer);
    qCInfo(lcAuthoring).noquote() << "webRequest.downloadHandler.text: " + answer.text();
    co_return uploaded;
}

}  // namespace jardin
