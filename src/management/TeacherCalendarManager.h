#pragma once

#include <QPointer>

#include "calendar/CalendarEventObject.h"
#include "calendar/CalendarServiceData.h"
#include "management/DeleteManagementElementManager.h"
#include "management/GenericTeacherPanelManager.h"
#include "ui/InfoPanel.h"

namespace jardin {

// The event history: the events the staff member created, each listed by its title (by its
// description when it was created without one); a tapped event shows its details, its receivers and
// an event row, and becomes the one the delete component would remove.
class TeacherCalendarManager : public jardin::GenericTeacherPanelManager {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::InfoPanel* eventInfoPanel MEMBER eventInfoPanel_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::InfoPanel* receiversInfoPanel MEMBER receiversInfoPanel_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::Container* calendarObjectParent MEMBER calendarObjectParent_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::DeleteManagementElementManager* deleteManagementElement MEMBER
                   deleteManagementElement_ NOTIFY bindingsChanged)
  public:
    explicit TeacherCalendarManager(QObject* parent = nullptr)
        : GenericTeacherPanelManager(parent) {}

    void setEventInfoPanel(InfoPanel* panel) { eventInfoPanel_ = panel; }
    void setReceiversInfoPanel(InfoPanel* panel) { receiversInfoPanel_ = panel; }
    void setCalendarObjectParent(Container* parent) { calendarObjectParent_ = parent; }
    void setDeleteManagementElement(DeleteManagementElementManager* element) {
        deleteManagementElement_ = element;
    }

    void GenerateHistoryListElements();
    void ShowInfoPanelData(int elementID) override;
    void ClearHistoryList();

    static QString entryTitle(const CalendarEventData& event);
    static QString eventDetailsText(const CalendarEventData& event);

  signals:
    void historyBuilt();

  protected:
    void buildHistory() override { GenerateHistoryListElements(); }
    void clearDetails() override;
    void awake() override { rebuildAfterDeletions(deleteManagementElement_); }

  private:
    Routine GetAllEventsData();
    Routine GetSingleEventData(int eventID);
    void HandleSuccefullEventsServiceResponse(const CalendarServiceData& data);
    void ShowSingleEventInfo(const CalendarEventData& event);
    void InstantiateEvent(const CalendarEventData& event);

    QPointer<InfoPanel> eventInfoPanel_;
    QPointer<InfoPanel> receiversInfoPanel_;
    QPointer<Container> calendarObjectParent_;
    QPointer<DeleteManagementElementManager> deleteManagementElement_;
};

}  // namespace jardin
