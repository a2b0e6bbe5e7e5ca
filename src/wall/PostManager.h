#pragma once

#include <QDateTime>
#include <QPointer>
#include <optional>

#include "runtime/view/Container.h"
#include "runtime/view/Picture.h"
#include "runtime/view/ScrollView.h"
#include "session/PanelObject.h"
#include "ui/LoadState.h"
#include "wall/PostDataServiceResponse.h"
#include "wall/PostObject.h"

namespace jardin {

// The family wall, panel "wall": loads the newest posts when shown, the next page when scrolled
// to the end, and clears itself when hidden. loadState tells how the first page went, pageState
// how the latest further page went (shown at the foot of the list); a pull past the top loads the
// wall again from the newest post.
class PostManager : public jardin::PanelObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int postToLoadPerPage MEMBER postToLoadPerPage NOTIFY settingsChanged)
    // The template card whose settings every card takes.
    Q_PROPERTY(
        jardin::PostObject* postObjetctPrefab MEMBER postObjetctPrefab_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Container* postParent MEMBER postParent_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ScrollView* postScroll MEMBER postScroll_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Picture* loadingIcon MEMBER loadingIcon_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* firstPost MEMBER firstPost_ NOTIFY bindingsChanged)
    // How far before the end of the list the next page is asked for, in view units.
    Q_PROPERTY(qreal loadAheadDistance MEMBER loadAheadDistance NOTIFY settingsChanged)
    Q_PROPERTY(bool gettingPostData READ gettingPostData NOTIFY gettingPostDataChanged)
    // True once the loading indicator has moved to the foot of the list.
    Q_PROPERTY(bool loadingIconInWall READ loadingIconInWall NOTIFY loadingIconInWallChanged)
    Q_PROPERTY(jardin::LoadState* loadState READ loadState CONSTANT)
    Q_PROPERTY(jardin::LoadState* pageState READ pageState CONSTANT)
  public:
    explicit PostManager(QObject* parent = nullptr);

    static QString emptyText() { return QStringLiteral("Aún no hay publicaciones en el muro."); }

    static constexpr qreal kLoadingIconFirstSize = 70;
    static constexpr qreal kLoadingIconListSize = 47;

    int postToLoadPerPage = 5;
    qreal loadAheadDistance = 0;

    bool gettingPostData() const { return gettingPostData_; }
    bool loadingIconInWall() const {
        return postParent_ && loadingIcon_ && postParent_->siblingIndex(loadingIcon_) >= 0;
    }
    const std::optional<PostData>& lastPostLoaded() const { return lastPostLoaded_; }
    LoadState* loadState() const { return loadState_; }
    LoadState* pageState() const { return pageState_; }
    Container* postParent() const { return postParent_; }
    Picture* loadingIcon() const { return loadingIcon_; }
    ViewObject* firstPost() const { return firstPost_; }
    ScrollView* postScroll() const { return postScroll_; }
    void setPostParent(Container* value) { postParent_ = value; }
    void setPostScroll(ScrollView* value) { postScroll_ = value; }
    void setLoadingIcon(Picture* value) { loadingIcon_ = value; }
    void setFirstPost(ViewObject* value) { firstPost_ = value; }
    void setPostObjetctPrefab(PostObject* value) { postObjetctPrefab_ = value; }
    // The cards under postParent, in order.
    QList<PostObject*> postCards() const;

    void SetPanelStatus(bool status) override;
    void InitPostWall();
    void DetectIfShouldLoadMorePost();
    // Drops what the wall shows and loads it again from the newest post.
    void RefreshWall();
    static std::optional<QDateTime> StringToDateTime(const QString& stringDate);

  signals:
    void settingsChanged();
    void bindingsChanged();
    void gettingPostDataChanged();
    void loadingIconInWallChanged();

  protected:
    void awake() override;
    void onDisable() override;

  private:
    Routine pageRoutine(qint64 postDate, LoadState* state);
    Routine cardRoutine(PostDataServiceResponse page);
    void startPage(qint64 postDate, LoadState* state);
    void notePageDates(const QList<PostData>& posts);
    void clearWall();
    void setGettingPostData(bool value);
    void setLoadingIconSize(qreal size);

    QPointer<PostObject> postObjetctPrefab_;
    QPointer<Container> postParent_;
    QPointer<ScrollView> postScroll_;
    QPointer<Picture> loadingIcon_;
    QPointer<ViewObject> firstPost_;
    std::optional<PostData> lastPostLoaded_;
    // One second before the latest readable post date: where the next page starts.
    std::optional<QDateTime> nextPageBefore_;
    qint64 pageAnchor_ = 0;
    LoadState* loadState_;
    LoadState* pageState_;
    bool gettingPostData_ = false;
};

}  // namespace jardin
