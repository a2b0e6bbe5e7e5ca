/*
 * Supplies the two requests of a family post, the post itself and one upload per file, to the
 * creation flow inherited from PostCreationScreen. The post form carries title, description and
 * creation time but no receivers. It also handles leaving the editor for another scene.
 */
#include "CreateParentPostManager.h"

#include "authoring/AuthoringLog.h"
#include "authoring/MultimediaUploadForm.h"
#include "authoring/UploadAnswer.h"
#include "runtime/Platform.h"
#include "runtime/SceneLoader.h"
#include "runtime/Ticks.h"
#include "services/NetworkLimits.h"
#include "services/WebClient.h"
#include "services/WebServicesUtility.h"
#include "session/AutoLoginController.h"

namespace jardin {

void CreateParentPostManager::BackToAppScene(const QString& sceneName) {
    // Set before the load starts, so that the flag is already up when the new scene runs.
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

// The item is taken by value, so the coroutine keeps its own copy while it is suspended.
Task<bool> CreateParentPostManager::AddMultimediaToPost(qint32 postID, MultimediaPOSTData item) {
    qCInfo(lcAuthoring) << "adding multimedia to post";
    const WebForm form = MultimediaUploadForm::build(postID, item, item.filePath);
    WebRequest request =
        WebServicesUtility::GetFormPostWebRequest(GameServices::addMultimediaToPost, form);
    // Must be set before the request is moved into the upload call.
    request.timeoutMs = NetworkLimits::uploadTimeoutMs(kUploadTimeoutMs);
    // Filled by the upload through the pointer; it lives in the coroutine frame and so outlasts
    // the wait.
    WebResponse answer;
    const bool uploaded = co_await SendMultimediaUpload(std::move(request), &answer);
    qCInfo(lcAuthoring).noquote() << "webRequest.downloadHandler.text: " + answer.text();
    co_return uploaded;
}

}  // namespace jardin
