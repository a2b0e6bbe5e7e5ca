/*
 * Holds the state of one month-grid cell and sends its tap back to the calendar manager with the
 * cell's date. InitCalendarDay() must run before the cell is of use; the event dot starts hidden
 * and MarkEvent() turns it on.
 */
#include "CalendarDayObject.h"

#include "calendar/CalendarManager.h"
#include "runtime/Platform.h"
#include "services/DateParser.h"

namespace jardin {

CalendarDayObject::CalendarDayObject(QObject* parent)
    : ViewObject(parent), eventMarker_(new Picture(this)), dayNumber_(new TextLabel(this)) {
    eventMarker_->setActive(false);
}

bool CalendarDayObject::isEmptyDay() const {
    return dayDate_ == DateParser::minimum();
}

void CalendarDayObject::InitCalendarDay(const QDateTime& dayDate,
                                        CalendarManager* calendarManager) {
    dayDate_ = dayDate;
    calendarManager_ = calendarManager;
    dayNumber_->setText(isEmptyDay() ? QString() : QString::number(dayDate.date().day()));
    // Compares dates only, and is worked out once: the flag does not follow the clock past
    // midnight.
    isToday_ = !isEmptyDay() && dayDate.date() == Platform::instance().clock().now().date();
    emit initialised();
}

void CalendarDayObject::MarkEvent() {
    eventMarker_->setActive(true);
}

void CalendarDayObject::OnEventClicked() {
    // An empty cell passes the minimum date, for which the manager finds no row.
    if (calendarManager_)
        calendarManager_->FocusOnEvent(dayDate_);
}

}  // namespace jardin
