#pragma once

#include <QList>
#include <QPointer>

#include "gallery/GaleryThumbnail.h"
#include "gallery/GaleryThumbnailsData.h"
#include "gallery/GalleryPageCursor.h"
#include "runtime/Routine.h"
#include "runtime/view/Container.h"
#include "runtime/view/ScrollView.h"
#include "runtime/view/ViewObject.h"
#include "session/PanelObject.h"
#include "ui/LoadState.h"

namespace jardin {

// The gallery panel: when shown it asks the backend for the family's newest pictures and videos
// and fills the grid with one cell per item, a batch of cells per frame; scrolled near the end it
// asks for the next page; when hidden it ends every task and empties the grid. loadState tells
// how the first page went, pageState how the latest further page went (shown at the foot of the
// grid, with its retry); a pull past the top loads the gallery again.
class GaleryManager : public jardin::PanelObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::Container* thumbnailsParent READ thumbnailsParent WRITE setThumbnailsParent
                   NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* loadingIcon READ loadingIcon WRITE setLoadingIcon NOTIFY
                   bindingsChanged)
    // Side of a square cell of the grid, in the view's units; cells are sized with it.
    Q_PROPERTY(qreal cellSize READ cellSize WRITE setCellSize NOTIFY cellSizeChanged)
    Q_PROPERTY(jardin::ScrollView* thumbnailsScroll READ thumbnailsScroll WRITE setThumbnailsScroll
                   NOTIFY bindingsChanged)
    // How far before the end of the grid the next page is asked for, in view units.
    Q_PROPERTY(qreal loadAheadDistance MEMBER loadAheadDistance NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::LoadState* loadState READ loadState CONSTANT)
    Q_PROPERTY(jardin::LoadState* pageState READ pageState CONSTANT)
  public:
    static constexpr int kAmount = 1000;
    // Cells created in one frame at most, and the share of the frame they may take.
    static constexpr int kCellsPerFrame = 12;
    static constexpr qint64 kFrameBudgetNs = 6'000'000;

    explicit GaleryManager(QObject* parent = nullptr);

    static QString emptyText() {
        return QStringLiteral("Aún no hay fotos ni videos en la galería.");
    }
    LoadState* loadState() const { return loadState_; }
    LoadState* pageState() const { return pageState_; }
    ScrollView* thumbnailsScroll() const { return thumbnailsScroll_; }
    void setThumbnailsScroll(ScrollView* view);
    qreal loadAheadDistance = 0;
    // The date in ticks the next page starts from; none once the last page came.
    std::optional<qint64> nextPageFrom() const { return cursor_.next(); }

    Container* thumbnailsParent() const { return thumbnailsParent_; }
    void setThumbnailsParent(Container* container);
    ViewObject* loadingIcon() const { return loadingIcon_; }
    void setLoadingIcon(ViewObject* icon);
    qreal cellSize() const { return cellSize_; }
    void setCellSize(qreal size);

    // The cells shown, in creation order.
    QList<GaleryThumbnail*> galeryThumbnails() const;

    void SetPanelStatus(bool status) override;
    void SpawnMultimediaFiles();
    void ClearGalery();
    // Empties the grid and asks again from now.
    void RefreshGalery();
    // Asks for the next page when the grid is scrolled near its end and one is due.
    void DetectIfShouldLoadMore();

  signals:
    void bindingsChanged();
    void cellSizeChanged();

  protected:
    void onDisable() override;

  private:
    Routine GetMultimediaFiles(qint64 postDate, LoadState* state);
    Routine GenerateMultimediaObjects(QList<GaleryThumbnailData> items);
    void startRequest(qint64 postDate, LoadState* state);
    void createThumbnail(const GaleryThumbnailData& item);
    void showLoading(bool shown);

    QPointer<Container> thumbnailsParent_;
    QPointer<ViewObject> loadingIcon_;
    QPointer<ScrollView> thumbnailsScroll_;
    QMetaObject::Connection scrollConnection_;
    qreal cellSize_ = 0;
    QList<QPointer<GaleryThumbnail>> galeryThumbnails_;
    qint64 requestDate_ = 0;
    GalleryPageCursor cursor_;
    // A page is being asked for or its cells created.
    bool busy_ = false;
    LoadState* loadState_;
    LoadState* pageState_;
};

}  // namespace jardin
