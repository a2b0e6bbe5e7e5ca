#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include "ViewObject.h"

namespace jardin {

class Picture : public ViewObject {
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
    void setPicture(const QString& value) {
        if (picture_ == value)
            return;
        picture_ = value;
        emit pictureChanged();
    }
    qreal width() const { return width_; }
    void setWidth(qreal value) {
        if (width_ == value)
            return;
        width_ = value;
        emit widthChanged();
    }
    qreal height() const { return height_; }
    void setHeight(qreal value) {
        if (height_ == value)
            return;
        height_ = value;
        emit heightChanged();
    }
    qreal scale() const { return scale_; }
    void setScale(qreal value) {
        if (scale_ == value)
            return;
        scale_ = value;
        emit scaleChanged();
    }
    bool enabled() const { return enabled_; }
    void setEnabled(bool value) {
        if (enabled_ == value)
            return;
        enabled_ = value;
        emit enabledChanged();
    }
    QColor color() const { return color_; }
    void setColor(const QColor& value) {
        if (color_ == value)
            return;
        color_ = value;
        emit colorChanged();
    }

  signals:
    void pictureChanged();
    void widthChanged();
    void heightChanged();
    void scaleChanged();
    void enabledChanged();
    void colorChanged();

  private:
    QString picture_;
    qreal width_{0};
    qreal height_{0};
    qreal scale_{1};
    bool enabled_{true};
    QColor color_{Qt::white};
};

}  // namespace jardin
