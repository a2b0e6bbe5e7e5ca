#pragma once

#include <QColor>
#include <QString>

#include "../PictureStore.h"
#include "ViewObject.h"

namespace jardin {

// A picture element. `picture` is what QML shows as its source: a stored picture
// (image://pictures/<id>), a resource, or empty.
class Picture : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString picture READ picture WRITE setPicture NOTIFY pictureChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(qreal height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(qreal scale READ scale WRITE setScale NOTIFY scaleChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  public:
    explicit Picture(QObject* parent = nullptr) : ViewObject(parent) {}

    QString picture() const { return picture_; }
    void setPicture(const QString& value);
    // Shows a stored picture and keeps it alive while shown.
    void setStoredPicture(PictureRef picture);
    const PictureRef& storedPicture() const { return stored_; }
    // Goes through setStoredPicture() with a null reference, so the address and the reference are
    // cleared together.
    void clearPicture() { setStoredPicture({}); }

    qreal width() const { return width_; }
    void setWidth(qreal value);
    qreal height() const { return height_; }
    void setHeight(qreal value);
    qreal scale() const { return scale_; }
    void setScale(qreal value);
    // Separate from ViewObject's active flag: changing one leaves the other as it is, and
    // activeInHierarchy() does not look at this one.
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    QColor color() const { return color_; }
    void setColor(const QColor& value);

  signals:
    void pictureChanged();
    void widthChanged();
    void heightChanged();
    void scaleChanged();
    void enabledChanged();
    void colorChanged();

  private:
    QString picture_;
    // While this is set, picture_ equals its address; it is null when the source is a plain string
    // or empty.
    PictureRef stored_;
    qreal width_ = 0;
    qreal height_ = 0;
    qreal scale_ = 1;
    bool enabled_ = true;
    QColor color_ = Qt::white;
};

}  // namespace jardin
