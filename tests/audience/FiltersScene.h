/*
 * Wires a filters manager to two receiver lists, a drop-down and a loading icon, then completes
 * the lists before the manager, so a test gets a running sheet from one declaration and can pick
 * filters by name.
 */
#pragma once

#include <QCoreApplication>
#include "audience/TeacherFiltersManager.h"

namespace jardin::test {

using FilterType = TeacherFiltersManager::FilterType;

// The sheet as the view layer builds it.
struct FiltersScene {
    // The manager is declared last and so destroyed first, while everything it was given still
    // exists.
    Container toggles;
    Container availableEntries;
    Container selectedEntries;
    Container dropdownRows;
    Dropdown dropdown;
    ViewObject loading;
    ReceiversList available;
    ReceiversList selected;
    TeacherFiltersManager manager;

    explicit FiltersScene(FilterType type = FilterType::LIST) {
        available.setReceiverElementsParent(&availableEntries);
        selected.setReceiverElementsParent(&selectedEntries);
        manager.setFilterType(type);
        manager.setFilterTogleParent(&toggles);
        manager.setReceiversListDeselected(&available);
        manager.setReceiversListSelected(&selected);
        manager.setDropdown(&dropdown);
        manager.setContentDropdown(&dropdownRows);
        manager.setLoadingIcon(&loading);
        available.complete();
        selected.complete();
        manager.complete();
    }
    // Runs before any member is destroyed, so objects waiting for deletion go while their
    // containers are alive.
    ~FiltersScene() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    FilterTogleObject* filter(const QString& name) const {
        for (FilterTogleObject* toggle : manager.GetFilterList())
            if (toggle->GetName() == name)
                return toggle;
        return nullptr;
    }
    // Sets every toggle, so an earlier choice is replaced and an empty list clears it.
    void choose(const QStringList& names) {
        for (FilterTogleObject* toggle : manager.GetFilterList())
            toggle->filterToggle()->setIsOn(names.contains(toggle->GetName()));
    }
};

}  // namespace jardin::test
