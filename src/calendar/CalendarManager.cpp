#include "CalendarManager.h"

#include <QLocale>
#include <algorithm>

#include "calendar/CalendarLog.h"
#include "runtime/Awaitables.h"
#include "runtime/Platform.h"
#include "services/Call.h"
#include "services/DateParser.h"

namespace jardin {

namespace {

// A QPointer turns null when its object is deleted elsewhere; such entries are left out, so
// callers need no null checks.
template <typename T>
QList<T*> alive(const QList<QPointer<T>>& list) {
    QList<T*> out;
    for (const auto& item : list)
        if (item)
            out.append(item);
    return out;
}

// Objects made under a container are handed back to it; those made without one are children of the
// manager and are deleted once control returns to the event loop.
void destroyAll(Container* parent, const QList<QObject*>& objects) {
    for (QObject* object : objects) {
        if (parent)
            parent->destroy(object);
        else
            object->deleteLater();
    }
}

}  // namespace

CalendarManager::CalendarManager(QObject* parent)
    : PanelObject(parent),
      loadState_(new LoadState(
          emptyText(),
          [this] {
              const QDate shown = currentDateShowed_.date();
              InitCalendar(shown.month(), shown.year());
          },
          this)) {}

// Like the setters below, signals only when the pointer really changes.
void CalendarManager::setDaysParent(Container* value) {
    if (daysParent_ == value)
        return;
    daysParent_ = value;
    emit bindingsChanged();
}

void CalendarManager::setMonthName(TextLabel* value) {
    if (monthName_ == value)
        return;
    monthName_ = value;
    emit bindingsChanged();
}

void CalendarManager::setCalendarEventsParent(Container* value) {
    if (calendarEventsParent_ == value)
        return;
    calendarEventsParent_ = value;
    emit bindingsChanged();
}

void CalendarManager::setCalendarEventsScroll(ScrollView* value) {
    if (calendarEventsScroll_ == value)
        return;
    calendarEventsScroll_ = value;
    emit bindingsChanged();
}

void CalendarManager::setLoadingIcon(ViewObject* value) {
    if (loadingIcon_ == value)
        return;
    loadingIcon_ = value;
    emit bindingsChanged();
}

QList<CalendarDayObject*> CalendarManager::daysInstantiated() const {
    return alive(daysInstantiated_);
}

QList<CalendarEventObject*> CalendarManager::calendarEventObjects() const {
    return alive(calendarEventObjects_);
}

void CalendarManager::onEnable() {
    // Each enabling starts again at the current month, whatever month was shown before.
    const QDate today = Platform::instance().clock().now().date();
    InitCalendar(today.month(), today.year());
}

void CalendarManager::onDisable() {
    routines.stopAll();
    loadState_->reset();
}

void CalendarManager::InitCalendar(int month, int year) {
    showLoading(true);
    loadState_->setLoading();
    routines.stopAll();
    clear();
    GenerateCalendarMonth(month, year);
    routines.start(GetCalendarData(month, year));
}

void CalendarManager::ChangeCalendarDate(int monthsToAdd) {
    const QDate from = currentDateShowed_.isValid() ? currentDateShowed_.date()
                                                    : Platform::instance().clock().now().date();
    // QDate carries over the year: December 2024 plus 1 is January 2025, and a negative count goes
    // back. Only month and year are used, so a day shortened by addMonths() does not matter.
    const QDate shown = from.addMonths(monthsToAdd);
    InitCalendar(shown.month(), shown.year());
}

void CalendarManager::GenerateCalendarMonth(int month, int year) {
    daysInstantiated_.clear();
    const QDate first(year, month, 1);
    currentDateShowed_ = DateParser::wallClock(first);

    QString title = QLocale(QStringLiteral("es")).toString(first, QStringLiteral("MMMM")) +
                    QStringLiteral("   ") + QString::number(year);
    if (!title.isEmpty())
        title[0] = title[0].toUpper();
    if (monthName_)
        monthName_->setText(title);

    const int weekday = first.dayOfWeek() % 7;  // Sunday 0, Monday 1, ... Saturday 6
    const int emptyDays = weekday == 0 ? 6 : weekday - 1;
    for (int index = 0; index < emptyDays; ++index) {
        addCell(DateParser::minimum());
        qCInfo(lcCalendar).noquote() << QStringLiteral("emptyDay: %1").arg(index);
    }
    for (int day = 1; day <= first.daysInMonth(); ++day)
        addCell(DateParser::wallClock(QDate(year, month, day)));
    emit monthShown();
}

CalendarDayObject* CalendarManager::addCell(const QDateTime& dayDate) {
    // The container decides where a cell lives; without one the manager is its parent, so the
    // month can still be built.
    auto* cell =
        daysParent_ ? daysParent_->instantiate<CalendarDayObject>() : new CalendarDayObject(this);
    cell->InitCalendarDay(dayDate, this);
    daysInstantiated_.append(cell);
    return cell;
}

Routine CalendarManager::GetCalendarData(int month, int year) {
    const UrlParams map{{QStringLiteral("MONTH"), QStringLiteral("month=%1").arg(month)},
                        {QStringLiteral("YEAR"), QStringLiteral("year=%1").arg(year)}};
    const auto result = co_await call<CalendarServiceData>(
        WebServicesUtility::GetGetWebRequest(GameServices::calendar, map));
    if (const CalendarServiceData* data = result.data())
        GenerateCalendarEvents(*data);
    co_await nextFrame();
    showLoading(false);
    loadState_->settle(result.loadFailed(), calendarEventObjects_.isEmpty());
}

void CalendarManager::GenerateCalendarEvents(const CalendarServiceData& calendarServiceData) {
    calendarEventObjects_.clear();
    QList<CalendarEventData> events = calendarServiceData.events;
    // Compares the backend's text, not parsed dates, so the order is by time only as far as that
    // text sorts that way. Events with equal text keep the backend's order.
    std::stable_sort(events.begin(), events.end(),
                     [](const CalendarEventData& a, const CalendarEventData& b) {
                         return a.eventDate < b.eventDate;
                     });
    for (const CalendarEventData& event : events) {
        // An unreadable date costs the event only its dot and its place in date searches; the row
        // is still made and shows the raw text.
        const std::optional<QDateTime> eventDate = DateParser::parse(event.eventDate);
        if (eventDate) {
            ShowEventInCalendar(*eventDate);
        } else {
            qCWarning(lcCalendar).noquote()
                << "event" << event.id << "has a date that cannot be read:" << event.eventDate;
        }
        auto* row = calendarEventsParent_
                        ? calendarEventsParent_->instantiate<CalendarEventObject>()
                        : new CalendarEventObject(this);
        calendarEventObjects_.append(row);
        row->InitEventObject(event, eventDate.value_or(QDateTime()));
    }
}

void CalendarManager::ShowEventInCalendar(const QDateTime& eventDate) {
    for (CalendarDayObject* cell : daysInstantiated()) {
        if (cell->isEmptyDay())
            continue;
        const QDate day = cell->GetCalendarDayDate().date();
        // Several events on one day just switch the same dot on again.
        if (day.day() == eventDate.date().day() && day.month() == eventDate.date().month())
            cell->MarkEvent();
    }
}

void CalendarManager::FocusOnEvent(const QDateTime& eventDate) {
    if (const CalendarEventObject* row = GetEventByDate(eventDate))
        SnapTo(row);
}

// The first row of that calendar day, whatever its time of day.
CalendarEventObject* CalendarManager::GetEventByDate(const QDateTime& dayDate) const {
    // An empty cell was tapped: there is no day to look for.
    if (dayDate == DateParser::minimum())
        return nullptr;
    for (CalendarEventObject* row : calendarEventObjects()) {
        // With events at 09:00 and 17:00 on one day, the row that comes first in the sorted list
        // wins.
        if (row->EventDate().isValid() && row->EventDate().date() == dayDate.date())
            return row;
    }
    return nullptr;
}

void CalendarManager::SnapTo(const CalendarEventObject* target) {
    if (!calendarEventsScroll_ || !target)
        return;
    // Asked for before y and the heights are read, so that the view can lay out fresh rows first.
    emit layoutRequested();
    // The content's top edge is its pivot: the row's top goes where the content's top was.
    ScrollView* scroll = calendarEventsScroll_;
    // The last position that still fills the viewport: content 1000 and viewport 400 give 600, so
    // a row at 750 scrolls to 600. Content shorter than the viewport gives 0, which also keeps the
    // clamp's upper bound from falling below its lower one.
    const qreal furthest = std::max<qreal>(0, scroll->contentHeight() - scroll->viewportHeight());
    scroll->setContentX(0);
    scroll->setContentY(std::clamp<qreal>(target->y(), 0, furthest));
}

void CalendarManager::clear() {
    // The live objects are collected and destroyed first; emptying the lists earlier would lose
    // the only pointers kept here.
    QList<QObject*> cells;
    for (CalendarDayObject* cell : daysInstantiated())
        cells.append(cell);
    destroyAll(daysParent_, cells);
    QList<QObject*> rows;
    for (CalendarEventObject* row : calendarEventObjects())
        rows.append(row);
    destroyAll(calendarEventsParent_, rows);
    daysInstantiated_.clear();
    calendarEventObjects_.clear();
}

void CalendarManager::showLoading(bool shown) {
    if (loadingIcon_)
        loadingIcon_->setActive(shown);
}

}  // namespace jardin
