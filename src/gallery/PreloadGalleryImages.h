#pragma once

#include <QList>
#include <QPointer>

#include "runtime/Component.h"
#include "runtime/view/Container.h"
#include "runtime/view/ScrollView.h"

namespace jardin {

class GaleryThumbnail;

// The preload zone of the gallery grid: a horizontal band of the scrolled viewport. When a cell
// enters it (by scrolling, a resize, or by being created inside it) the cell preloads its full
// picture. The geometry is the grid's own: `scrollView` follows the grid's scroll position and
// viewport, `columns` and `cellHeight` its layout, and the cells are `thumbnailsParent`'s
// children in grid order.
class PreloadGalleryImages : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        jardin::ScrollView* scrollView READ scrollView WRITE setScrollView NOTIFY geometryChanged)
    Q_PROPERTY(jardin::Container* thumbnailsParent READ thumbnailsParent WRITE setThumbnailsParent
                   NOTIFY geometryChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY geometryChanged)
    Q_PROPERTY(qreal cellHeight READ cellHeight WRITE setCellHeight NOTIFY geometryChanged)
    // The band, measured from the top of the viewport.
    Q_PROPERTY(qreal zoneTop READ zoneTop WRITE setZoneTop NOTIFY geometryChanged)
    Q_PROPERTY(qreal zoneHeight READ zoneHeight WRITE setZoneHeight NOTIFY geometryChanged)
  public:
    explicit PreloadGalleryImages(QObject* parent = nullptr) : Component(parent) {}

    ScrollView* scrollView() const { return scrollView_; }
    void setScrollView(ScrollView* view);
    Container* thumbnailsParent() const { return thumbnailsParent_; }
    void setThumbnailsParent(Container* container);
    int columns() const { return columns_; }
    void setColumns(int columns);
    qreal cellHeight() const { return cellHeight_; }
    void setCellHeight(qreal height);
    qreal zoneTop() const { return zoneTop_; }
    void setZoneTop(qreal top);
    qreal zoneHeight() const { return zoneHeight_; }
    void setZoneHeight(qreal height);

    // Checks which cells overlap the zone now and preloads those that just entered it.
    void detectOverlaps();

  signals:
    void geometryChanged();

  protected:
    void onEnable() override { detectOverlaps(); }
    void onDisable() override { inside_.clear(); }

  private:
    void OnCellEntered(QObject* element);
    void watch(QObject* source, QList<QMetaObject::Connection>& connections);

    QPointer<ScrollView> scrollView_;
    QPointer<Container> thumbnailsParent_;
    QList<QMetaObject::Connection> scrollConnections_;
    QList<QMetaObject::Connection> containerConnections_;
    int columns_ = 3;
    qreal cellHeight_ = 0;
    qreal zoneTop_ = 0;
    qreal zoneHeight_ = 0;
    QList<QPointer<QObject>> inside_;
};

}  // namespace jardin
