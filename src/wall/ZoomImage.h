#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QVector3D>

#include "runtime/Component.h"
#include "runtime/view/Picture.h"
#include "runtime/view/ScrollView.h"

namespace jardin {

// Double tap and pinch zoom of the viewer's picture element. The view forwards pointer presses
// and releases and, while two fingers are down, their positions.
class ZoomImage : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(float zoomOutMin MEMBER zoomOutMin NOTIFY settingsChanged)
    Q_PROPERTY(float zoomOutMax MEMBER zoomOutMax NOTIFY settingsChanged)
    Q_PROPERTY(float clickdelay MEMBER clickdelay NOTIFY settingsChanged)
    Q_PROPERTY(
        jardin::ScrollView* scrollRect READ scrollRect WRITE setScrollRect NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Picture* myImage READ myImage WRITE setMyImage NOTIFY bindingsChanged)
    Q_PROPERTY(bool isPinching READ isPinching NOTIFY pinchingChanged)
  public:
    explicit ZoomImage(QObject* parent = nullptr) : Component(parent) {}

    float zoomOutMin = 1;
    float zoomOutMax = 8;
    float clickdelay = 1;  // seconds for the second tap of a double tap

    ScrollView* scrollRect() const { return scrollRect_; }
    void setScrollRect(ScrollView* value);
    Picture* myImage() const { return myImage_; }
    void setMyImage(Picture* value);
    bool isPinching() const { return isPinching_; }
    float clicked() const { return clicked_; }

    // The element's unzoomed scale, set each time a picture is assigned to it.
    QVector3D normalSize() const { return normalSize_; }
    void setNormalSize(const QVector3D& value) { normalSize_ = value; }
    QVector3D scale() const;

    // A finger went down; `touchCount` is the number of fingers now down.
    Q_INVOKABLE void OnPointerDown(int touchCount = 1);
    Q_INVOKABLE void OnPointerUp();
    // The positions of the fingers now down, in screen pixels (the view calls it as they move).
    Q_INVOKABLE void UpdateTouches(const QList<QPointF>& positions);
    Q_INVOKABLE void RestartSize();

    // One pinch step: positions p and their movement d since the previous frame.
    void PinchStep(QPointF p0, QPointF d0, QPointF p1, QPointF d1);

  signals:
    void settingsChanged();
    void bindingsChanged();
    void pinchingChanged();

  protected:
    void onDisable() override;

  private:
    void Zoom(float magnitude);
    void setScale(const QVector3D& value);
    float now() const;
    Routine pinchRoutine();

    QPointer<ScrollView> scrollRect_;
    QPointer<Picture> myImage_;
    QVector3D normalSize_{0, 0, 0};
    float clicked_ = 0;
    float clicktime_ = 0;
    bool isPinching_ = false;
    QList<QPointF> touches_;
    QList<QPointF> previousTouches_;
    bool pinchRunning_ = false;
};

}  // namespace jardin
