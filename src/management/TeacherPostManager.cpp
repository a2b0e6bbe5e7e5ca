#include "TeacherPostManager.h"

#include "management/ManagementLog.h"
#include "services/Call.h"

namespace jardin {

void TeacherPostManager::GeneratePostHistory() {
    ClearInstantiatedHistoryElements();
    routines.start(GetAllPostsData());
}

Routine TeacherPostManager::GetAllPostsData() {
    qCInfo(lcManagement).noquote() << "GetAllPostData solo en SeePostScene";
    const auto result = co_await call<PostDataServiceResponse>(
        WebServicesUtility::GetGetWebRequest(GameServices::getTeacherPost));
    if (const PostDataServiceResponse* data = result.data())
        HandleSuccefullPostServiceResponse(*data);
}

void TeacherPostManager::HandleSuccefullPostServiceResponse(
    const PostDataServiceResponse& response) {
    for (const PostData& post : response.posts)
        addEntry(post.title, post.id);
    handEntriesToList();
    emit historyBuilt();
}

void TeacherPostManager::ShowInfoPanelData(int elementID) {
    routines.stopAll();
    detailsRequested(elementID);
    routines.start(GetSinglePostData(elementID));
}

void TeacherPostManager::clearDetails() {
    if (postInfoPanel_)
        postInfoPanel_->ClearInfoPanel();
    if (receiversInfoPanel_)
        receiversInfoPanel_->ClearInfoPanel();
    if (postParent_)
        for (PostObject* previous : postParent_->itemsOf<PostObject>())
            postParent_->destroy(previous);
    // Only a post that is shown can be deleted.
    if (deleteManagementElement_)
        deleteManagementElement_->setElementSelectedID(0);
}

Routine TeacherPostManager::GetSinglePostData(int postID) {
    const UrlParams map{{QStringLiteral("POSTID"), QString::number(postID)}};
    const auto result = co_await call<PostDataServiceResponse>(
        WebServicesUtility::GetGetWebRequest(GameServices::getSinglePostData, map));
    const PostDataServiceResponse* data = result.data();
    if (!data || data->posts.isEmpty()) {
        setDetailsState(DetailsState::Failed);
        co_return;
    }
    ShowSinglePostInfo(data->posts.first());
    InstantiatePostObject(data->posts.first());
    if (deleteManagementElement_)
        deleteManagementElement_->setElementSelectedID(postID);
    setDetailsState(DetailsState::Shown);
}

QString TeacherPostManager::postDetailsText(const PostData& post) {
    return QStringLiteral("Título: ") + post.title + QStringLiteral("\nEnviado por: ") +
           post.senderName + QStringLiteral(" ") + post.senderSurname +
           QStringLiteral("\nFecha: ") + post.date +
           QStringLiteral("\nCantidad de archivos multimedia: ") +
           QString::number(post.multimedias.size());
}

void TeacherPostManager::ShowSinglePostInfo(const PostData& post) {
    if (postInfoPanel_) {
        postInfoPanel_->ClearInfoPanel();
        postInfoPanel_->FillInfoPanel(postDetailsText(post));
    }
    ShowReceivers(receiversInfoPanel_, post.recievers);
}

void TeacherPostManager::InstantiatePostObject(const PostData& post) {
    if (!postParent_)
        return;
    for (PostObject* previous : postParent_->itemsOf<PostObject>())
        postParent_->destroy(previous);
    auto* card = postParent_->instantiate<PostObject>();
    card->configureFrom(postObjetctPrefab_);
    card->complete();
    card->InitPostElement(post);
}

}  // namespace jardin
