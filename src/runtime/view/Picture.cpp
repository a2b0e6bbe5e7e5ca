/*
 * Switches the shown source between plain addresses and stored pictures, keeping the reference and
 * the address in step, and signals only when a value really changes.
 */
#include "Picture.h"

namespace jardin {

void Picture::setPicture(const QString& value) {
    // Writing back the address of the stored picture keeps its reference; any other value releases
    // it.
    if (stored_ && value != stored_->url())
        stored_.reset();
    if (picture_ == value)
        return;
    picture_ = value;
    emit pictureChanged();
}

void Picture::setStoredPicture(PictureRef picture) {
    // The address is read before the move empties the parameter; a null picture gives an empty
    // address.
    const QString url = picture ? picture->url() : QString();
    stored_ = std::move(picture);
    if (picture_ == url)
        return;
    picture_ = url;
    emit pictureChanged();
}

void Picture::setWidth(qreal value) {
    if (width_ == value)
        return;
    width_ = value;
    emit widthChanged();
}

void Picture::setHeight(qreal value) {
    if (height_ == value)
        return;
    height_ = value;
    emit heightChanged();
}

void Picture::setScale(qreal value) {
    if (scale_ == value)
        return;
    scale_ = value;
    emit scaleChanged();
}

void Picture::setEnabled(bool value) {
    if (enabled_ == value)
        return;
    enabled_ = value;
    emit enabledChanged();
}

void Picture::setColor(const QColor& value) {
    if (color_ == value)
        return;
    color_ = value;
    emit colorChanged();
}

}  // namespace jardin
