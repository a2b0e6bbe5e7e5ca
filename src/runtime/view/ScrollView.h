#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include "ViewObject.h"

namespace jardin {

class ScrollView : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal contentX READ contentX WRITE setContentX NOTIFY contentXChanged)
    Q_PROPERTY(qreal contentY READ contentY WRITE setContentY NOTIFY contentYChanged)
    Q_PROPERTY(
        qreal contentWidth READ contentWidth WRITE setContentWidth NOTIFY contentWidthChanged)
    Q_PROPERTY(
        qreal contentHeight READ contentHeight WRITE setContentHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(
        qreal viewportWidth READ viewportWidth WRITE setViewportWidth NOTIFY viewportWidthChanged)
    Q_PROPERTY(qreal viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY
                   viewportHeightChanged)
    Q_PROPERTY(bool inertia READ inertia WRITE setInertia NOTIFY inertiaChanged)
  public:
    explicit ScrollView(QObject* parent = nullptr) : ViewObject(parent) {}

    qreal contentX() const { return contentX_; }
    // The position is stored as given: with a content width of 300, a value of 500 stays 500, and
    // negative values are kept too.
    void setContentX(qreal value) {
        // Stopping on an equal value ends the round trip when a handler of the signal writes the
        // same value back. The comparison is exact, so even a tiny difference counts as a change.
        if (contentX_ == value)
            return;
        contentX_ = value;
        emit contentXChanged();
    }
    qreal contentY() const { return contentY_; }
    void setContentY(qreal value) {
        if (contentY_ == value)
            return;
        contentY_ = value;
        emit contentYChanged();
    }
    qreal contentWidth() const { return contentWidth_; }
    // Shrinking the content does not pull the position back.
    void setContentWidth(qreal value) {
        if (contentWidth_ == value)
            return;
        contentWidth_ = value;
        emit contentWidthChanged();
    }
    qreal contentHeight() const { return contentHeight_; }
    void setContentHeight(qreal value) {
        if (contentHeight_ == value)
            return;
        contentHeight_ = value;
        emit contentHeightChanged();
    }
    qreal viewportWidth() const { return viewportWidth_; }
    // A resized viewport likewise leaves the position and the content size alone.
    void setViewportWidth(qreal value) {
        if (viewportWidth_ == value)
            return;
        viewportWidth_ = value;
        emit viewportWidthChanged();
    }
    qreal viewportHeight() const { return viewportHeight_; }
    void setViewportHeight(qreal value) {
        if (viewportHeight_ == value)
            return;
        viewportHeight_ = value;
        emit viewportHeightChanged();
    }
    bool inertia() const { return inertia_; }
    void setInertia(bool value) {
        if (inertia_ == value)
            return;
        inertia_ = value;
        emit inertiaChanged();
    }

  signals:
    void contentXChanged();
    void contentYChanged();
    void contentWidthChanged();
    void contentHeightChanged();
    void viewportWidthChanged();
    void viewportHeightChanged();
    void inertiaChanged();

  private:
    // Positions and sizes start at zero, so code that runs before they are first set reads an
    // empty content and viewport.
    qreal contentX_{0};
    qreal contentY_{0};
    qreal contentWidth_{0};
    qreal contentHeight_{0};
    qreal viewportWidth_{0};
    qreal viewportHeight_{0};
    // Inertia is on unless switched off.
    bool inertia_{true};
};

}  // namespace jardin
