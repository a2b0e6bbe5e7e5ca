#pragma once

#include <QList>
#include <QPointer>

#include "audience/FilterServiceData.h"
#include "audience/FilterTogleObject.h"
#include "audience/ReceiverObject.h"
#include "audience/ReceiversList.h"
#include "runtime/Component.h"
#include "runtime/Routine.h"
#include "runtime/view/Container.h"
#include "runtime/view/Dropdown.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

// Loads the filters the backend offers once, shows them as toggles or as the options of one
// drop-down, asks for the receivers that match the chosen filters and moves receivers between
// the available and the selected list.
class TeacherFiltersManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TeacherFiltersManager::FilterType filterType READ filterType WRITE
                   setFilterType NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Container* filterTogleParent READ filterTogleParent WRITE
                   setFilterTogleParent NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ReceiversList* receiversListDeselected READ receiversListDeselected WRITE
                   setReceiversListDeselected NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ReceiversList* receiversListSelected READ receiversListSelected WRITE
                   setReceiversListSelected NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Dropdown* dropdown READ dropdown WRITE setDropdown NOTIFY bindingsChanged)
    // The rows of the drop-down's open list.
    Q_PROPERTY(jardin::Container* contentDropdown READ contentDropdown WRITE setContentDropdown
                   NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* loadingIcon READ loadingIcon WRITE setLoadingIcon NOTIFY
                   bindingsChanged)
    Q_PROPERTY(int currentFilterId READ currentFilterId NOTIFY currentFilterIdChanged)
  public:
    // LIST sends every toggle that is on, so several filters can be combined; DROPDOWN sends at
    // most one, the option chosen in the drop-down.
    enum class FilterType { LIST = 0, DROPDOWN = 1 };
    Q_ENUM(FilterType)

    explicit TeacherFiltersManager(QObject* parent = nullptr) : Component(parent) {}
    // Stops the running routines before the members they refer to are gone.
    ~TeacherFiltersManager() override;

    FilterType filterType() const { return filterType_; }
    void setFilterType(FilterType type);
    Container* filterTogleParent() const { return filterTogleParent_; }
    void setFilterTogleParent(Container* container);
    ReceiversList* receiversListDeselected() const { return receiversListDeselected_; }
    void setReceiversListDeselected(ReceiversList* list);
    ReceiversList* receiversListSelected() const { return receiversListSelected_; }
    void setReceiversListSelected(ReceiversList* list);
    Dropdown* dropdown() const { return dropdown_; }
    void setDropdown(Dropdown* dropdown);
    Container* contentDropdown() const { return contentDropdown_; }
    void setContentDropdown(Container* container);
    ViewObject* loadingIcon() const { return loadingIcon_; }
    void setLoadingIcon(ViewObject* icon);
    // The position of the last filter sent in drop-down mode, not an id from the backend. List
    // mode leaves it alone.
    int currentFilterId() const { return currentFilterId_; }

    Q_INVOKABLE void OnRefreshListClicked();
    Q_INVOKABLE void SelectReceivers();
    Q_INVOKABLE void DeselectReceivers();
    Q_INVOKABLE void SelectAllReceivers();
    Q_INVOKABLE void DeselectAllReceivers();
    Q_INVOKABLE void OnSelectDropdown();
    QList<FilterTogleObject*> GetFilterList() const;
    // Every entry of the last receivers answer, wherever it is now; none before the first one.
    std::optional<QList<ReceiverObject*>> receiverObjectsInstantiated() const;

  signals:
    void bindingsChanged();
    void currentFilterIdChanged();
    void filtersLoaded();
    void receiversShown();

  protected:
    void awake() override;

  private:
    // Lets the guard object call requestStarted and requestEnded, which stay private so that the
    // two calls remain paired.
    friend struct RequestInProgress;

    Routine LoadFilters();
    void BuildFilters(const QList<FilterData>& filters);
    FilterServiceData ChosenFilters();
    Routine GetReceivers(FilterServiceData request);
    void ShowReceivers(const QList<ReceiverAnswer>& receivers);
    void ShowDisambiguations();
    void MoveReceivers(ReceiversList* source, ReceiversList* target, bool highlightedOnly);
    void requestStarted();
    void requestEnded();

    // Read when the filters are built and again at each refresh, so it should be set before awake
    // and then left alone.
    FilterType filterType_ = FilterType::LIST;
    QPointer<Container> filterTogleParent_;
    QPointer<ReceiversList> receiversListDeselected_;
    QPointer<ReceiversList> receiversListSelected_;
    QPointer<Dropdown> dropdown_;
    QPointer<Container> contentDropdown_;
    QPointer<ViewObject> loadingIcon_;
    int currentFilterId_ = 0;
    // One object per filter in both modes; in drop-down mode they are children of the manager and
    // serve as data only.
    QList<QPointer<FilterTogleObject>> filterTogleObjectsInstantiated_;
    // Keeps track of entries in both lists, since moving one does not remove it from here. It is
    // empty of a value until the first refresh.
    std::optional<QList<QPointer<ReceiverObject>>> receiverObjectsInstantiated_;
    // The latest receivers request, kept so that the next refresh can stop it.
    RoutineRef receiversRequest_;
    // Goes up and down only through RequestInProgress; the icon shows while it is above zero.
    int requestsInProgress_ = 0;
};

}  // namespace jardin
