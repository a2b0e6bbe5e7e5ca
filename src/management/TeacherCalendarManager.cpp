#include "TeacherCalendarManager.h"

#include "management/ManagementLog.h"
#include "services/Call.h"
#include "services/DateParser.h"

namespace jardin {

void TeacherCalendarManager::GenerateHistoryListElements() {
    ClearHistoryList();
    routines.start(GetAllEventsData());
}

void TeacherCalendarManager::ClearHistoryList() {
    if (listElementParent_) {
        for (HistoryListElementPrefab* entry :
             listElementParent_->itemsOf<HistoryListElementPrefab>())
            listElementParent_->destroy(entry);
    }
    historyListElementPrefabs_.clear();
}

Routine TeacherCalendarManager::GetAllEventsData() {
    const auto result = co_await call<CalendarServiceData>(
        WebServicesUtility::GetGetWebRequest(GameServices::getEventListManagement));
    if (const CalendarServiceData* data = result.data())
        HandleSuccefullEventsServiceResponse(*data);
}

void TeacherCalendarManager::HandleSuccefullEventsServiceResponse(const CalendarServiceData& data) {
    for (const CalendarEventData& event : data.events)
        addEntry(entryTitle(event), event.id);
    handEntriesToList();
    emit historyBuilt();
}

void TeacherCalendarManager::ShowInfoPanelData(int elementID) {
    routines.stopAll();
    qCInfo(lcManagement).noquote() << "ShowInfoPanelData elementID: " << elementID;
    routines.start(GetSingleEventData(elementID));
    if (deleteManagementElement_)
        deleteManagementElement_->setElementSelectedID(elementID);
}

Routine TeacherCalendarManager::GetSingleEventData(int eventID) {
    qCInfo(lcManagement).noquote() << "GetSingleEventData, for event: " << eventID;
    const UrlParams map{{QStringLiteral("EVENTID"), QString::number(eventID)}};
    const auto result = co_await call<CalendarServiceData>(
        WebServicesUtility::GetGetWebRequest(GameServices::getEventByID, map));
    const CalendarServiceData* data = result.data();
    if (!data || data->events.isEmpty())
        co_return;
    const CalendarEventData& event = data->events.first();
    qCInfo(lcManagement).noquote() << "HandleSuccefullSingleEventService, for event: " << event.id;
    ShowSingleEventInfo(event);
    InstantiateEvent(event);
}

QString TeacherCalendarManager::entryTitle(const CalendarEventData& event) {
    const QString title = shownTitle(event);
    return title.isEmpty() ? event.description : title;
}

QString TeacherCalendarManager::eventDetailsText(const CalendarEventData& event) {
    return QStringLiteral("Título: ") + shownTitle(event) + QStringLiteral("\nDescripción: ") +
           event.description + QStringLiteral("\nFecha: ") + event.eventDate;
}

void TeacherCalendarManager::ShowSingleEventInfo(const CalendarEventData& event) {
    if (eventInfoPanel_) {
        eventInfoPanel_->ClearInfoPanel();
        eventInfoPanel_->FillInfoPanel(eventDetailsText(event));
    }
    if (!event.recievers.isEmpty() && receiversInfoPanel_)
        receiversInfoPanel_->FillInfoPanel(receiversText(event.recievers));
}

void TeacherCalendarManager::InstantiateEvent(const CalendarEventData& event) {
    if (!calendarObjectParent_)
        return;
    for (CalendarEventObject* previous : calendarObjectParent_->itemsOf<CalendarEventObject>())
        calendarObjectParent_->destroy(previous);
    auto* row = calendarObjectParent_->instantiate<CalendarEventObject>();
    row->InitEventObject(event, DateParser::parse(event.eventDate).value_or(QDateTime()));
}

}  // namespace jardin
