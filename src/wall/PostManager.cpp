/*
 * Fills the wall page by page, each page requested by the date it starts from. Showing the panel
 * or scrolling to the end starts pageRoutine, which fetches the posts and hands them to
 * cardRoutine, where one card is added per frame. lastPostLoaded_ carries the date for the next
 * page, and gettingPostData_ keeps a second load from starting while it is set. An active
 * firstPost_ marks the end of the list and stops further requests.
 */
#include "PostManager.h"

#include "runtime/Awaitables.h"
#include "runtime/PictureStore.h"
#include "runtime/Platform.h"
#include "runtime/Ticks.h"
#include "services/Call.h"
#include "services/DateParser.h"
#include "wall/PostObject.h"
#include "wall/WallLog.h"

namespace jardin {

void PostManager::awake() {
    if (postScroll_) {
        postScroll_->setInertia(true);
        connect(postScroll_, &ScrollView::contentYChanged, this,
                &PostManager::DetectIfShouldLoadMorePost);
    }
    setLoadingIconSize(kLoadingIconFirstSize);
    if (postParent_ && firstPost_)
        postParent_->add(firstPost_);
}

void PostManager::SetPanelStatus(bool status) {
    PanelObject::SetPanelStatus(status);
    if (status)
        InitPostWall();
}

void PostManager::onDisable() {
    routines.stopAll();
    clearWall();
    setGettingPostData(false);
    // A page task stopped halfway would leave the indicator spinning behind the hidden panel.
    if (loadingIcon_)
        loadingIcon_->setActive(false);
}

void PostManager::InitPostWall() {
    if (gettingPostData_)
        return;
    routines.stopAll();
    clearWall();
    routines.start(pageRoutine(Ticks::fromLocal(Platform::instance().clock().now())));
}

void PostManager::clearWall() {
    // Switched off before a new load, because pageRoutine sends no request while it is active.
    if (firstPost_)
        firstPost_->setActive(false);
    if (!postParent_)
        return;
    for (PostObject* card : postCards())
        if (card->viewObject()->active())
            postParent_->destroy(card);
}

QList<PostObject*> PostManager::postCards() const {
    return postParent_ ? postParent_->itemsOf<PostObject>() : QList<PostObject*>();
}

Routine PostManager::pageRoutine(qint64 postDate) {
    PictureStore::instance().releaseUnreferenced();
    setGettingPostData(true);
    if (!firstPost_ || !firstPost_->active()) {
        if (loadingIcon_)
            loadingIcon_->setActive(true);
        const auto request = WebServicesUtility::GetGetWebRequest(
            GameServices::post,
            UrlParams{
                {QStringLiteral("DATE"), QStringLiteral("fromdate=") + QString::number(postDate)},
                {QStringLiteral("AMOUNT"),
                 QStringLiteral("amount=") + QString::number(postToLoadPerPage)}});
        const auto result = co_await call<PostDataServiceResponse>(request);
        // The cards get a routine of their own, so the icon is hidden after the next frame without
        // waiting for them.
        if (const PostDataServiceResponse* page = result.data())
            routines.start(cardRoutine(*page));
    }
    co_await nextFrame();
    setLoadingIconSize(kLoadingIconListSize);
    if (loadingIcon_)
        loadingIcon_->setActive(false);
}

// The page is taken by value because the caller's result can be gone before the last card is made.
Routine PostManager::cardRoutine(PostDataServiceResponse page) {
    for (const PostData& post : page.posts) {
        // Checked on each pass, as the container may be destroyed during the wait between two
        // cards.
        if (!postParent_)
            co_return;
        auto* card = postParent_->instantiate<PostObject>();
        card->configureFrom(postObjetctPrefab_);
        card->complete();
        card->InitPostElement(post);
        co_await endOfFrame();
    }
    // With the newest post first, the last one is the oldest, and the next page continues from it.
    // An empty page keeps the earlier value.
    if (!page.posts.isEmpty())
        lastPostLoaded_ = page.posts.last();
    if (postParent_ && loadingIcon_) {
        if (!loadingIconInWall()) {
            postParent_->add(loadingIcon_);
            emit loadingIconInWallChanged();
        } else {
            postParent_->moveToLast(loadingIcon_);
        }
    }
    // Released only after lastPostLoaded_ is updated, so a scroll can't ask for the same page
    // again.
    setGettingPostData(false);
    // With 5 per page, 3 posts mean the end; exactly 5 leave it open, and an empty next page
    // settles it.
    if (page.posts.isEmpty() || page.posts.size() < postToLoadPerPage) {
        if (firstPost_) {
            firstPost_->setActive(true);
            if (postParent_)
                postParent_->moveToLast(firstPost_);
        }
    }
}

void PostManager::DetectIfShouldLoadMorePost() {
    if (!postScroll_)
        return;
    // With contentY 900, a viewport of 600, content of 1600 and a distance of 100, both values are
    // 1500 and nothing loads; at 901 it does. At the default distance of 0 the view must move past
    // the end.
    const qreal position = postScroll_->contentY() + postScroll_->viewportHeight();
    const qreal height = postScroll_->contentHeight() - loadAheadDistance;
    if (position - height <= 0 || gettingPostData_ || !lastPostLoaded_)
        return;
    setGettingPostData(true);
    const auto date = StringToDateTime(lastPostLoaded_->date);
    if (!date) {
        qCWarning(lcWall).noquote() << "Unreadable post date:" << lastPostLoaded_->date;
        return;
    }
    // A last post dated 10:15:30 makes the next page start from 10:15:29.
    routines.start(pageRoutine(Ticks::fromLocal(date->addSecs(-1))));
}

std::optional<QDateTime> PostManager::StringToDateTime(const QString& stringDate) {
    return DateParser::parse(stringDate);
}

void PostManager::setGettingPostData(bool value) {
    if (gettingPostData_ == value)
        return;
    gettingPostData_ = value;
    emit gettingPostDataChanged();
}

void PostManager::setLoadingIconSize(qreal size) {
    if (!loadingIcon_)
        return;
    loadingIcon_->setWidth(size);
    loadingIcon_->setHeight(size);
}

}  // namespace jardin
