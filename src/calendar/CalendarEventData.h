#pragma once

#include <QList>
#include <QString>

#include "services/Json.h"
#include "wall/ReceiversData.h"

namespace jardin {

// One event of the calendar as the backend sends it.
struct CalendarEventData {
    QString title;
    QString description;
    QString eventDate;  // the backend's date-time text; also the sort key
    qint32 id = 0;
    QList<ReceiversData> recievers;
};
JARDIN_RECORD(CalendarEventData, title, description, eventDate, id, recievers)

// The title an event is created with when none was typed.
inline const QString kUntitledEventTitle = QStringLiteral("No_Title");

// The title to show: none for an event created without one.
inline QString shownTitle(const CalendarEventData& event) {
    return event.title == kUntitledEventTitle ? QString() : event.title;
}

}  // namespace jardin
