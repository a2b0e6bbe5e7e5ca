#pragma once

#include <QCoreApplication>
#include "calendar/CalendarManager.h"

namespace jardin::test {

// Height of an event row as the view lays it out.
inline constexpr qreal kRowHeight = 100;

// The panel as the view builds it: the panel root, grid, title, event rows, their scroll view and
// the loading indicator. Rows report their rectangles as the view's column lays them out.
struct CalendarScene {
    ViewObject panelRoot;
    Container days;
    Container rows;
    TextLabel title;
    ScrollView scroll;
    ViewObject loading;
    CalendarManager manager;

    CalendarScene() {
        panelRoot.setActive(false);
        loading.setActive(false);
        manager.setViewObject(&panelRoot);
        manager.setDaysParent(&days);
        manager.setMonthName(&title);
        manager.setCalendarEventsParent(&rows);
        manager.setCalendarEventsScroll(&scroll);
        manager.setLoadingIcon(&loading);
        scroll.setViewportHeight(150);
        QObject::connect(&manager, &CalendarManager::layoutRequested, &manager, [this] {
            const auto list = manager.calendarEventObjects();
            for (int i = 0; i < list.size(); ++i) {
                list[i]->setY(i * kRowHeight);
                list[i]->setHeight(kRowHeight);
            }
            scroll.setContentHeight(list.size() * kRowHeight);
        });
        manager.complete();
    }
    ~CalendarScene() {
        manager.SetPanelStatus(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CalendarDayObject* day(int number) const {
        for (CalendarDayObject* cell : manager.daysInstantiated())
            if (!cell->isEmptyDay() && cell->GetCalendarDayDate().date().day() == number)
                return cell;
        return nullptr;
    }
    QList<int> markedDays() const {
        QList<int> marked;
        for (CalendarDayObject* cell : manager.daysInstantiated())
            if (cell->eventMarker()->active())
                marked << (cell->isEmptyDay() ? 0 : cell->GetCalendarDayDate().date().day());
        return marked;
    }
    QStringList rowTitles() const {
        QStringList titles;
        for (CalendarEventObject* row : manager.calendarEventObjects())
            titles << row->titleTMP()->text();
        return titles;
    }
};

}  // namespace jardin::test
