/*
 * Builds a course list, an information panel and an edit form in memory, so that tests can drive
 * them without a view. The constructor links the parts first and completes the components
 * afterwards. From then on a drop-down change is counted and passed to the filters, which refresh
 * the two receivers lists. A test picks a course with choose(), reads the outcome with
 * shownNames() and reaches one child through entry(). Signing in and setting the server address
 * are left to the test.
 */
#pragma once

#include <QCoreApplication>

#include "audience/TeacherFiltersManager.h"
#include "management/HistoryList.h"
#include "profiles/EditInfoStudent.h"
#include "profiles/GetAlumni.h"
#include "profiles/InfoStudent.h"
#include "runtime/view/Animator.h"
#include "session/PanelNavigationManager.h"
#include "session/PanelObject.h"
#include "ui/AlertPanel.h"

namespace jardin::test {

// The course list, the information panel and the edit form as the view builds them, with the
// drop-down's value change bound to the receivers refresh.
struct StudentsScene {
    Container toggles;
    Container availableEntries;
    Container selectedEntries;
    Dropdown dropdown;
    ReceiversList available;
    ReceiversList selected;
    TeacherFiltersManager filters;
    Container entries;
    HistoryList history;
    ViewObject coursesRoot;
    ViewObject infoRoot;
    PanelObject coursesPanel;
    PanelObject infoPanel;
    PanelNavigationManager navigation;
    TextLabel alertText;
    Animator alertAnimator;
    AlertPanel alert;
    ViewObject confirmation;
    Button save;
    InfoStudent info;
    EditInfoStudent edit;
    GetAlumni alumni;
    int valueChanges = 0;

    StudentsScene() {
        available.setReceiverElementsParent(&availableEntries);
        selected.setReceiverElementsParent(&selectedEntries);
        filters.setFilterType(TeacherFiltersManager::FilterType::DROPDOWN);
        filters.setFilterTogleParent(&toggles);
        filters.setReceiversListDeselected(&available);
        filters.setReceiversListSelected(&selected);
        filters.setDropdown(&dropdown);
        // The handler captures this, so the scene has to stay at the address where it was built.
        // It counts calls, not distinct values.
        dropdown.onValueChanged().add([this](int) {
            ++valueChanges;
            filters.OnRefreshListClicked();
        });
        coursesPanel.setPanelID("courses");
        coursesPanel.setViewObject(&coursesRoot);
        infoPanel.setPanelID("info");
        infoPanel.setViewObject(&infoRoot);
        // Hidden from the start, so that an active infoRoot later proves that opening a child
        // switched the panels.
        infoRoot.setActive(false);
        navigation.setPanelObjects({&coursesPanel, &infoPanel});
        alert.setAlertPanelDescTMP(&alertText);
        alert.setPanelAnimator(&alertAnimator);
        confirmation.setActive(false);
        info.setViewObject(&infoRoot);
        edit.setProperty("confirmationText", QVariant::fromValue(&confirmation));
        edit.setProperty("infoStudent", QVariant::fromValue(&info));
        edit.setProperty("saveButton", QVariant::fromValue(&save));
        edit.setProperty("alertPanel", QVariant::fromValue(&alert));
        alumni.setViewObject(&coursesRoot);
        alumni.setProperty("filtersManager", QVariant::fromValue(&filters));
        alumni.setProperty("historyList", QVariant::fromValue(&history));
        alumni.setProperty("contentTransform", QVariant::fromValue(&entries));
        // Completed only after the links above are set, with the receivers lists and the filters
        // ahead of alumni, which is given the filters.
        for (Component* component : std::initializer_list<Component*>{
                 &available, &selected, &filters, &coursesPanel, &infoPanel, &navigation, &alert,
                 &info, &edit, &alumni})
            component->complete();
    }
    // The body runs before the members are destroyed, so objects waiting for deletion go while the
    // containers still exist.
    ~StudentsScene() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QStringList shownNames() const {
        QStringList out;
        for (const Student* student : alumni.studentsList())
            if (student->active())
                out << student->text()->text();
        return out;
    }
    // Gives the first entry with that label, or nullptr if there is none; callers that use the
    // result directly need the name to exist.
    Student* entry(const QString& name) const {
        for (Student* student : alumni.studentsList())
            if (student->text()->text() == name)
                return student;
        return nullptr;
    }
    void choose(const QString& filterName) {
        // The options must have arrived by now: indexOf gives -1 for an unknown name, and that
        // would become the value.
        dropdown.setValue(static_cast<int>(dropdown.options().indexOf(filterName)));
    }
};

}  // namespace jardin::test
