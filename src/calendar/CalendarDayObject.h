#pragma once

#include <QDateTime>
#include <QPointer>

#include "runtime/view/Picture.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

class CalendarManager;

// One cell of the month grid: the day number and the event dot. A leading empty cell carries the
// minimum date-time and shows no number. Created by CalendarManager under its grid container.
class CalendarDayObject : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Cells are created by CalendarManager")
    Q_PROPERTY(jardin::Picture* eventMarker READ eventMarker CONSTANT)
    Q_PROPERTY(jardin::TextLabel* dayNumber READ dayNumber CONSTANT)
    Q_PROPERTY(bool isEmptyDay READ isEmptyDay NOTIFY initialised)
    Q_PROPERTY(bool isToday READ isToday NOTIFY initialised)
  public:
    explicit CalendarDayObject(QObject* parent = nullptr);

    Picture* eventMarker() const { return eventMarker_; }
    TextLabel* dayNumber() const { return dayNumber_; }
    CalendarManager* calendarManager() const { return calendarManager_; }
    bool isEmptyDay() const;
    // True for the cell of the platform clock's current day.
    bool isToday() const { return isToday_; }

    void InitCalendarDay(const QDateTime& dayDate, CalendarManager* calendarManager);
    void MarkEvent();
    // The cell's tap.
    Q_INVOKABLE void OnEventClicked();
    QDateTime GetCalendarDayDate() const { return dayDate_; }

  signals:
    void initialised();

  private:
    Picture* eventMarker_;
    TextLabel* dayNumber_;
    QPointer<CalendarManager> calendarManager_;
    QDateTime dayDate_;
    bool isToday_ = false;
};

}  // namespace jardin
