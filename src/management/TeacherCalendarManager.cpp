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
    detailsRequested(elementID);
    routines.start(GetSingleEventData(elementID));
}

void TeacherCalendarManager::clearDetails() {
    if (eventInfoPanel_)
        eventInfoPanel_->ClearInfoPanel();
    if (receiversInfoPanel_)
        receiversInfoPanel_->ClearInfoPanel();
    if (calendarObjectParent_)
        for (CalendarEventObject* previous : calendarObjectParent_->itemsOf<CalendarEventObject>())
            calendarObjectParent_->destroy(previous);
    // Only an event that is shown can be deleted.
    if (deleteManagementElement_)
        deleteManagementElement_->setElementSelectedID(0);
}

Routine TeacherCalendarManager::GetSingleEventData(int eventID) {
    qCInfo(lcManagement).noquote() << "GetSingleEventData, for event: " << eventID;
    const UrlParams map{{QStringLiteral("EVENTID"), QString::number(eventID)}};
    const auto result = co_await call<CalendarServiceData>(
        WebServicesUtility::GetGetWebRequest(GameServices::getEventByID, map));
    const CalendarServiceData* data = result.data();
    if (!data || data->events.isEmpty()) {
        setDetailsState(DetailsState::Failed);
        co_return;
    }
    const CalendarEventData& event = data->events.first();
    qCInfo(lcManagement).noquote() << "HandleSuccefullSingleEventService, for event: " << event.id;
    ShowSingleEventInfo(event);
    InstantiateEvent(event);
    if (deleteManagementElement_)
        deleteManagementElement_->setElementSelectedID(eventID);
    setDetailsState(DetailsState::Shown);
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
    ShowReceivers(receiversInfoPanel_, event.recievers);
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
