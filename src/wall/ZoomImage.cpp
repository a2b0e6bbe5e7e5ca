/*
 * Zooms a picture by double tap or by pinch. Presses go through OnPointerDown, which counts taps
 * and turns scrolling off once a second finger is down. Finger positions go through UpdateTouches,
 * which starts a coroutine that applies one PinchStep per frame. Both ways end in setScale, which
 * uses only the x component because the picture has a single scale factor.
 */
#include "ZoomImage.h"

#include <QLineF>
#include <algorithm>

#include "runtime/Awaitables.h"
#include "runtime/Platform.h"

namespace jardin {

namespace {
// Seconds since the process started, on the platform clock.
const QDateTime& processStart() {
    static const QDateTime start = Platform::instance().clock().now();
    return start;
}
}  // namespace

void ZoomImage::setScrollRect(ScrollView* value) {
    if (scrollRect_ == value)
        return;
    scrollRect_ = value;
    emit bindingsChanged();
}

void ZoomImage::setMyImage(Picture* value) {
    if (myImage_ == value)
        return;
    myImage_ = value;
    emit bindingsChanged();
}

QVector3D ZoomImage::scale() const {
    const float s = myImage_ ? float(myImage_->scale()) : 1.0f;
    return {s, s, 1};
}

void ZoomImage::setScale(const QVector3D& value) {
    if (myImage_)
        myImage_->setScale(value.x());
}

float ZoomImage::now() const {
    // Fixes the start time before the clock is read for the difference, so the first reading is
    // about zero.
    processStart();
    return float(processStart().msecsTo(Platform::instance().clock().now())) / 1000.0f;
}

void ZoomImage::OnPointerDown(int touchCount) {
    if (touchCount == 2 && !isPinching_) {
        if (scrollRect_)
            scrollRect_->setActive(false);
        isPinching_ = true;
        emit pinchingChanged();
    }
    if (isPinching_)
        return;
    clicked_ += 1;
    if (clicked_ == 1)
        clicktime_ = now();
    // With a clickdelay of 1, taps at 10.0 and 10.4 zoom, because 10.4 is less than 11.0.
    if (clicked_ > 1 && now() < clicktime_ + clickdelay) {
        Zoom(2);
        clicked_ = 0;
        clicktime_ = 0;
    } else if (now() > clicktime_ + clickdelay) {
        clicked_ = 0;
        clicktime_ = 0;
    }
}

void ZoomImage::OnPointerUp() {
    if (!isPinching_)
        return;
    if (scrollRect_)
        scrollRect_->setActive(true);
    isPinching_ = false;
    emit pinchingChanged();
}

void ZoomImage::UpdateTouches(const QList<QPointF>& positions) {
    // When the number of fingers changes, old and new positions no longer pair up, so movement
    // restarts from zero and the scale does not jump.
    if (touches_.size() != positions.size())
        previousTouches_ = positions;
    touches_ = positions;
    if (touches_.size() == 2 && !pinchRunning_)
        routines.start(pinchRoutine());
}

void ZoomImage::RestartSize() {
    setScale({1, 1, 1});
}

void ZoomImage::Zoom(float magnitude) {
    const QVector3D difference = scale() - normalSize_;
    // Compares with a tolerance because the scales are floats. With a normal size of 1, a double
    // tap goes to 2, and from any other scale back to 1. The z component counts too, and scale()
    // reports it as 1.
    if (difference.lengthSquared() < 1e-10f) {
        clicked_ = 0;
        setScale(normalSize_ * magnitude);
    } else {
        setScale(normalSize_);
    }
}

void ZoomImage::PinchStep(QPointF p0, QPointF d0, QPointF p1, QPointF d1) {
    // p - d is where each finger was before. Fingers going from 200 to 250 pixels apart give 50 *
    // 0.01 = 0.5, so scale 1 becomes 1.5, within the zoom limits.
    const float previous = float(QLineF(p0 - d0, p1 - d1).length());
    const float current = float(QLineF(p0, p1).length());
    const float delta = (current - previous) * 0.01f;
    const QVector3D s = scale();
    setScale({std::clamp(s.x() + delta, zoomOutMin, zoomOutMax),
              std::clamp(s.y() + delta, zoomOutMin, zoomOutMax), s.z()});
}

// Runs once per frame, after that frame's updates, only while two fingers are down.
Routine ZoomImage::pinchRoutine() {
    pinchRunning_ = true;
    while (touches_.size() == 2) {
        co_await endOfFrame();
        // Checked again because a finger may have been lifted while the routine was suspended, and
        // the indexing below needs two entries in both lists.
        if (touches_.size() != 2 || previousTouches_.size() != 2)
            break;
        PinchStep(touches_[0], touches_[0] - previousTouches_[0], touches_[1],
                  touches_[1] - previousTouches_[1]);
        previousTouches_ = touches_;
    }
    pinchRunning_ = false;
}

void ZoomImage::onDisable() {
    routines.stopAll();
    // A stopped routine never reaches its own last line, so the flag is cleared here; otherwise
    // UpdateTouches would not start another pinch.
    pinchRunning_ = false;
    touches_.clear();
    previousTouches_.clear();
}

}  // namespace jardin
