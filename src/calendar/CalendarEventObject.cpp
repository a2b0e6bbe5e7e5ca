#include "CalendarEventObject.h"

#include "services/WebGLUtilities.h"

namespace jardin {

CalendarEventObject::CalendarEventObject(QObject* parent)
    : ViewObject(parent),
      dateTMP_(new TextLabel(this)),
      titleTMP_(new TextLabel(this)),
      descriptionTMP_(new TextLabel(this)) {}

void CalendarEventObject::setY(qreal value) {
    // An unchanged value emits nothing, so repeated reports from the view cause no further
    // updates.
    if (y_ == value)
        return;
    y_ = value;
    emit geometryChanged();
}

void CalendarEventObject::setHeight(qreal value) {
    if (height_ == value)
        return;
    height_ = value;
    emit geometryChanged();
}

void CalendarEventObject::InitEventObject(const CalendarEventData& eventData,
                                          const QDateTime& eventDate) {
    eventDate_ = eventDate;
    dateTMP_->setText(eventDate.isValid() ? WebGLUtilities::GetFormatedDateText(eventDate)
                                          : eventData.eventDate);
    titleTMP_->setText(shownTitle(eventData));
    descriptionTMP_->setText(eventData.description);
    emit filled();
}

}  // namespace jardin
