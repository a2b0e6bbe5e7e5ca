/*
 * Holds one filter's record and drives the label, toggle and marks that it creates as its own
 * children. Both marks start hidden, and InitFilter ties the record to this object.
 */
#include "FilterTogleObject.h"

namespace jardin {

namespace {
// Numbers start at 1, which leaves 0, the default of ObjectReference, unused.
int nextInstanceID() {
    static int next = 0;
    return ++next;
}
}  // namespace

FilterTogleObject::FilterTogleObject(QObject* parent)
    : ViewObject(parent),
      filterNameTMP_(new TextLabel(this)),
      filterToggle_(new Toggle(this)),
      redDot_(new ViewObject(this)),
      ownRedCircle_(new ViewObject(this)),
      instanceID_(nextInstanceID()) {
    redDot_->setActive(false);
    ownRedCircle_->setActive(false);
}

void FilterTogleObject::setRedCircle(ViewObject* mark) {
    if (redCircle_ == mark)
        return;
    redCircle_ = mark;
    emit redCircleChanged();
}

void FilterTogleObject::InitFilter(const FilterData& filterData) {
    filterData_ = filterData;
    // Replaces any reference that came with the record, since it has to name the object now
    // showing it.
    filterData_.filterTogle = ObjectReference{instanceID_};
    filterNameTMP_->setText(filterData_.value);
    filterToggle_->setIsOn(false);
}

// Reads the mark currently pointed to, so a re-pointed filter reports the other object's state.
bool FilterTogleObject::IsRedCircleActive() const {
    return redCircle()->active();
}

void FilterTogleObject::ActivateRedDot(bool activate) {
    redDot_->setActive(activate);
}

std::optional<QString> FilterTogleObject::GetFilterName() const {
    if (!toggleIsOn())
        return std::nullopt;
    return GetName();
}

}  // namespace jardin
