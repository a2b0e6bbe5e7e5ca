#pragma once

#include <QList>
#include <QPointer>

#include "gallery/GaleryThumbnail.h"
#include "gallery/GaleryThumbnailsData.h"
#include "runtime/Routine.h"
#include "runtime/view/Container.h"
#include "runtime/view/ViewObject.h"
#include "session/PanelObject.h"
#include "ui/LoadState.h"

namespace jardin {

// The gallery panel: when shown it asks the backend for the family's pictures and videos and
// fills the grid with one cell per item, one cell per frame; when hidden it ends every task and
// empties the grid. loadState tells how the request went; a pull past the top loads it again.
class GaleryManager : public jardin::PanelObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::Container* thumbnailsParent READ thumbnailsParent WRITE setThumbnailsParent
                   NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* loadingIcon READ loadingIcon WRITE setLoadingIcon NOTIFY
                   bindingsChanged)
    // Side of a square cell of the grid, in the view's units; cells are sized with it.
    Q_PROPERTY(qreal cellSize READ cellSize WRITE setCellSize NOTIFY cellSizeChanged)
    Q_PROPERTY(jardin::LoadState* loadState READ loadState CONSTANT)
  public:
    static constexpr int kAmount = 1000;

    explicit GaleryManager(QObject* parent = nullptr);

    static QString emptyText() {
        return QStringLiteral("Aún no hay fotos ni videos en la galería.");
    }
    LoadState* loadState() const { return loadState_; }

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

  signals:
    void bindingsChanged();
    void cellSizeChanged();

  protected:
    void onDisable() override;

  private:
    Routine GetMultimediaFiles(qint64 postDate);
    Routine GenerateMultimediaObjects(GaleryThumbnailsData galeryThumbnailsData);
    void startRequest(qint64 postDate);
    void createThumbnail(const GaleryThumbnailData& item);
    void showLoading(bool shown);

    QPointer<Container> thumbnailsParent_;
    QPointer<ViewObject> loadingIcon_;
    qreal cellSize_ = 0;
    QList<QPointer<GaleryThumbnail>> galeryThumbnails_;
    qint64 requestDate_ = 0;
    LoadState* loadState_;
};

}  // namespace jardin
