#include "PostManager.h"

#include "runtime/Awaitables.h"
#include "runtime/Platform.h"
#include "runtime/Ticks.h"
#include "services/Call.h"
#include "services/DateParser.h"
#include "wall/PostObject.h"
#include "wall/WallLog.h"

namespace jardin {

PostManager::PostManager(QObject* parent)
    : PanelObject(parent),
      loadState_(new LoadState(
          emptyText(), [this] { startPage(pageAnchor_, loadState_); }, this,
          [this] { RefreshWall(); })),
      pageState_(new LoadState(
          QString(), [this] { startPage(pageAnchor_, pageState_); }, this)) {}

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
    loadState_->reset();
    pageState_->reset();
    // A page task stopped halfway would leave the indicator spinning behind the hidden panel.
    if (loadingIcon_)
        loadingIcon_->setActive(false);
}

void PostManager::InitPostWall() {
    if (gettingPostData_)
        return;
    routines.stopAll();
    clearWall();
    nextPageBefore_.reset();
    pageState_->reset();
    startPage(Ticks::fromLocal(Platform::instance().clock().now()), loadState_);
}

void PostManager::RefreshWall() {
    routines.stopAll();
    setGettingPostData(false);
    InitPostWall();
}

void PostManager::startPage(qint64 postDate, LoadState* state) {
    pageAnchor_ = postDate;
    routines.start(pageRoutine(postDate, state));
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

// Every ending of the request clears gettingPostData: a failure waits for "Reintentar" instead.
Routine PostManager::pageRoutine(qint64 postDate, LoadState* state) {
    setGettingPostData(true);
    if (!firstPost_ || !firstPost_->active()) {
        if (loadingIcon_)
            loadingIcon_->setActive(true);
        state->setLoading();
        const auto request = WebServicesUtility::GetGetWebRequest(
            GameServices::post,
            UrlParams{
                {QStringLiteral("DATE"), QStringLiteral("fromdate=") + QString::number(postDate)},
                {QStringLiteral("AMOUNT"),
                 QStringLiteral("amount=") + QString::number(postToLoadPerPage)}});
        const auto result = co_await call<PostDataServiceResponse>(request);
        if (const PostDataServiceResponse* page = result.data()) {
            if (state == loadState_)
                state->settle(false, page->posts.isEmpty());
            else
                state->reset();
            routines.start(cardRoutine(*page));
        } else {
            // A failure waits for "Reintentar"; an answer without data changes nothing shown.
            state->settleWithoutPage(result.loadFailed(), state == loadState_);
            setGettingPostData(false);
        }
    } else {
        setGettingPostData(false);
    }
    co_await nextFrame();
    setLoadingIconSize(kLoadingIconListSize);
    if (loadingIcon_)
        loadingIcon_->setActive(false);
}

Routine PostManager::cardRoutine(PostDataServiceResponse page) {
    for (const PostData& post : page.posts) {
        if (!postParent_)
            co_return;
        auto* card = postParent_->instantiate<PostObject>();
        card->configureFrom(postObjetctPrefab_);
        card->complete();
        card->InitPostElement(post);
        co_await endOfFrame();
    }
    if (!page.posts.isEmpty())
        lastPostLoaded_ = page.posts.last();
    notePageDates(page.posts);
    if (postParent_ && loadingIcon_) {
        if (!loadingIconInWall()) {
            postParent_->add(loadingIcon_);
            emit loadingIconInWallChanged();
        } else {
            postParent_->moveToLast(loadingIcon_);
        }
    }
    setGettingPostData(false);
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
    const qreal position = postScroll_->contentY() + postScroll_->viewportHeight();
    const qreal height = postScroll_->contentHeight() - loadAheadDistance;
    if (position - height <= 0 || gettingPostData_ || !lastPostLoaded_ || !nextPageBefore_ ||
        pageState_->status() == LoadState::Status::Failed)
        return;
    startPage(Ticks::fromLocal(*nextPageBefore_), pageState_);
}

// A post whose date cannot be read is skipped as an anchor: the next page starts one second
// before the last readable one. A page without any readable date ends the paging, since asking
// from the same anchor again would bring the same page.
void PostManager::notePageDates(const QList<PostData>& posts) {
    bool readable = false;
    for (const PostData& post : posts) {
        if (const auto date = StringToDateTime(post.date)) {
            nextPageBefore_ = date->addSecs(-1);
            readable = true;
        } else {
            qCWarning(lcWall).noquote() << "Unreadable post date:" << post.date;
        }
    }
    if (!posts.isEmpty() && !readable) {
        qCWarning(lcWall)
            << "No post of the page has a readable date; no further page is asked for";
        nextPageBefore_.reset();
    }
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
