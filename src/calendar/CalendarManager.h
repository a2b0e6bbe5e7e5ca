#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>

#include "calendar/CalendarDayObject.h"
#include "calendar/CalendarEventObject.h"
#include "calendar/CalendarServiceData.h"
#include "runtime/Routine.h"
#include "runtime/view/Container.h"
#include "runtime/view/ScrollView.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"
#include "session/PanelObject.h"
#include "ui/LoadState.h"

namespace jardin {

// The calendar panel: one month as a Monday-first grid, the days with events marked, and the
// month's events listed below. Every time the panel is shown it starts at the current month.
// loadState tells how the month's events came.
class CalendarManager : public jardin::PanelObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        jardin::Container* daysParent READ daysParent WRITE setDaysParent NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::TextLabel* monthName READ monthName WRITE setMonthName NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Container* calendarEventsParent READ calendarEventsParent WRITE
                   setCalendarEventsParent NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ScrollView* calendarEventsScroll READ calendarEventsScroll WRITE
                   setCalendarEventsScroll NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* loadingIcon READ loadingIcon WRITE setLoadingIcon NOTIFY
                   bindingsChanged)
    Q_PROPERTY(QDateTime currentDateShowed READ currentDateShowed NOTIFY monthShown)
    Q_PROPERTY(jardin::LoadState* loadState READ loadState CONSTANT)
  public:
    explicit CalendarManager(QObject* parent = nullptr);

    static QString emptyText() { return QStringLiteral("No hay eventos este mes"); }
    LoadState* loadState() const { return loadState_; }

    Container* daysParent() const { return daysParent_; }
    void setDaysParent(Container* value);
    TextLabel* monthName() const { return monthName_; }
    void setMonthName(TextLabel* value);
    Container* calendarEventsParent() const { return calendarEventsParent_; }
    void setCalendarEventsParent(Container* value);
    ScrollView* calendarEventsScroll() const { return calendarEventsScroll_; }
    void setCalendarEventsScroll(ScrollView* value);
    ViewObject* loadingIcon() const { return loadingIcon_; }
    void setLoadingIcon(ViewObject* value);

    // Default-constructed, and so an invalid QDateTime, until a month has been set.
    QDateTime currentDateShowed() const { return currentDateShowed_; }
    // Returns a fresh list of plain pointers, which do not turn null when a cell is destroyed, so
    // callers should not keep it.
    QList<CalendarDayObject*> daysInstantiated() const;
    QList<CalendarEventObject*> calendarEventObjects() const;

    void InitCalendar(int month, int year);
    Q_INVOKABLE void ChangeCalendarDate(int monthsToAdd);
    void FocusOnEvent(const QDateTime& eventDate);
    void SnapTo(const CalendarEventObject* target);

  signals:
    // Shared by all five view bindings: one emission makes QML read each of them again.
    void bindingsChanged();
    // QML rereads currentDateShowed only on this signal, so the date must be updated before it is
    // emitted.
    void monthShown();
    // The view lays out the event rows now, so that their rectangles are current.
    void layoutRequested();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void GenerateCalendarMonth(int month, int year);
    Routine GetCalendarData(int month, int year);
    void GenerateCalendarEvents(const CalendarServiceData& calendarServiceData);
    void ShowEventInCalendar(const QDateTime& eventDate);
    CalendarEventObject* GetEventByDate(const QDateTime& dayDate) const;
    CalendarDayObject* addCell(const QDateTime& dayDate);
    void clear();
    void showLoading(bool shown);

    QPointer<Container> daysParent_;
    QPointer<TextLabel> monthName_;
    QPointer<Container> calendarEventsParent_;
    QPointer<ScrollView> calendarEventsScroll_;
    QPointer<ViewObject> loadingIcon_;
    QList<QPointer<CalendarDayObject>> daysInstantiated_;
    QList<QPointer<CalendarEventObject>> calendarEventObjects_;
    QDateTime currentDateShowed_;
    LoadState* loadState_;
};

}  // namespace jardin
