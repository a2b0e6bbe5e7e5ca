#include "ReceiverObject.h"

namespace jardin {

ReceiverObject::ReceiverObject(QObject* parent)
    : ViewObject(parent), receiverNameTMP_(new TextLabel(this)), selectedBG_(new ViewObject(this)) {
    showHighlight(false);
}

void ReceiverObject::setTextColorIfSelected(const QColor& color) {
    if (textColorIfSelected_ == color)
        return;
    textColorIfSelected_ = color;
    // Reapplies the current state so that a new colour shows at once, not at the next tap.
    showHighlight(isSelected_);
    emit colorsChanged();
}

void ReceiverObject::setTextColorIfNotSelected(const QColor& color) {
    if (textColorIfNotSelected_ == color)
        return;
    textColorIfNotSelected_ = color;
    showHighlight(isSelected_);
    emit colorsChanged();
}

void ReceiverObject::InitReceiver(const FilterData& receiversData, const QString& detail) {
    receiversData_ = receiversData;
    detail_ = detail;
    receiverNameTMP_->setText(receiversData_.value);
    emit receiverChanged();
}

void ReceiverObject::ShowDisambiguation(const QString& detail) {
    // Built from the record and not from the shown text, so a repeated call does not pile up
    // details: "Ana" with "Sala 1" stays "Ana (Sala 1)".
    receiverNameTMP_->setText(QStringLiteral("%1 (%2)").arg(receiversData_.value, detail));
}

void ReceiverObject::OnReceiverClicked() {
    isSelected_ = !isSelected_;
    showHighlight(isSelected_);
    emit isSelectedChanged();
}

void ReceiverObject::DeselectReceiver() {
    // Remembered before the reset, so that an entry that was not selected sends no change signal.
    const bool changed = isSelected_;
    isSelected_ = false;
    showHighlight(false);
    if (changed)
        emit isSelectedChanged();
}

void ReceiverObject::showHighlight(bool highlighted) {
    selectedBG_->setActive(highlighted);
    receiverNameTMP_->setColor(highlighted ? textColorIfSelected_ : textColorIfNotSelected_);
}

}  // namespace jardin
