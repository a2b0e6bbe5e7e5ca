#include "TeacherFiltersManager.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "audience/AudienceLog.h"
#include "audience/FilteredStudentList.h"
#include "runtime/Awaitables.h"
#include "runtime/Scene.h"
#include "services/Call.h"

namespace jardin {

// Shows the loading indicator while at least one request of the manager is waiting; lives in the
// frame of the routine, so an abandoned request ends it too.
struct RequestInProgress {
    explicit RequestInProgress(TeacherFiltersManager* manager) : manager(manager) {
        manager->requestStarted();
    }
    ~RequestInProgress() { manager->requestEnded(); }
    // A copy would run the destructor a second time and lower the count twice for one request.
    RequestInProgress(const RequestInProgress&) = delete;
    RequestInProgress& operator=(const RequestInProgress&) = delete;
    TeacherFiltersManager* manager;
};

namespace {

// Who a receiver is: a user by their id, a group by its name.
QString identityOf(const FilterData& receiver) {
    // The prefix keeps the kinds apart: user 12 gives "user", the separator and "12", while a
    // group named "12" starts with "group" and so never equals it.
    if (receiver.key == QLatin1String("user"))
        return QStringLiteral("user\x1f%1").arg(receiver.id);
    if (receiver.key == QLatin1String("group"))
        return QStringLiteral("group\x1f") + receiver.value;
    // Receivers of another kind count as the same when key, value and id all match.
    return QStringLiteral("%1\x1f%2\x1f%3").arg(receiver.key, receiver.value).arg(receiver.id);
}

QString detailOf(const ReceiverObject& entry) {
    if (!entry.detail().isEmpty())
        return entry.detail();
    const FilterData& receiver = entry.GetReceiversData();
    if (receiver.key == QLatin1String("group"))
        return QStringLiteral("grupo");
    return QStringLiteral("n.º %1").arg(receiver.id);
}

}  // namespace

TeacherFiltersManager::~TeacherFiltersManager() {
    // The routines' frames refer to this object's members.
    routines.stopAll();
}

void TeacherFiltersManager::setFilterType(FilterType type) {
    // Setting the value it already has emits nothing, so bindings are not evaluated again without
    // a change. The setters below keep the same rule.
    if (filterType_ == type)
        return;
    filterType_ = type;
    emit bindingsChanged();
}

void TeacherFiltersManager::setFilterTogleParent(Container* container) {
    if (filterTogleParent_ == container)
        return;
    filterTogleParent_ = container;
    emit bindingsChanged();
}

void TeacherFiltersManager::setReceiversListDeselected(ReceiversList* list) {
    if (receiversListDeselected_ == list)
        return;
    receiversListDeselected_ = list;
    emit bindingsChanged();
}

void TeacherFiltersManager::setReceiversListSelected(ReceiversList* list) {
    if (receiversListSelected_ == list)
        return;
    receiversListSelected_ = list;
    emit bindingsChanged();
}

void TeacherFiltersManager::setDropdown(Dropdown* dropdown) {
    if (dropdown_ == dropdown)
        return;
    dropdown_ = dropdown;
    emit bindingsChanged();
}

void TeacherFiltersManager::setContentDropdown(Container* container) {
    if (contentDropdown_ == container)
        return;
    contentDropdown_ = container;
    emit bindingsChanged();
}

void TeacherFiltersManager::setLoadingIcon(ViewObject* icon) {
    if (loadingIcon_ == icon)
        return;
    loadingIcon_ = icon;
    // The icon may be bound while a request is already running, so it takes the current state
    // instead of waiting for the next start or end.
    if (loadingIcon_)
        loadingIcon_->setActive(requestsInProgress_ > 0);
    emit bindingsChanged();
}

void TeacherFiltersManager::awake() {
    routines.start(LoadFilters());
}

Routine TeacherFiltersManager::LoadFilters() {
    RequestInProgress loading(this);
    const auto result = co_await call<FilterServiceData>(
        WebServicesUtility::GetGetWebRequest(GameServices::getFilters));
    // Leaving here builds no filters and emits no filtersLoaded; the frame's RequestInProgress
    // still lowers the count.
    if (result.failed() || !result.envelope)
        co_return;
    // Filters that came with errors are shown all the same, a frame later.
    if (result.outcome == CallOutcome::EnvelopeErrors)
        co_await nextFrame();
    if (const FilterServiceData* data = result.envelope->firstData())
        BuildFilters(data->filters);
}

void TeacherFiltersManager::BuildFilters(const QList<FilterData>& filters) {
    const bool asToggles = filterType_ == FilterType::LIST;
    // Only list mode needs this container. Without it nothing is built and filtersLoaded is not
    // emitted.
    if (asToggles && !filterTogleParent_) {
        qCWarning(lcAudience) << "the filters have no container for their toggles";
        return;
    }
    for (const FilterData& filter : filters) {
        // In drop-down mode a filter is never shown; it only carries its data and marks.
        auto* toggle = asToggles ? filterTogleParent_->instantiate<FilterTogleObject>()
                                 : new FilterTogleObject(this);
        toggle->InitFilter(filter);
        // Both modes record the filter here, in backend order; ChosenFilters and OnSelectDropdown
        // use positions in this list.
        filterTogleObjectsInstantiated_.append(toggle);
    }
    if (!asToggles && dropdown_) {
        QStringList options = dropdown_->options();
        for (const FilterTogleObject* toggle : GetFilterList())
            options.append(toggle->GetName());
        dropdown_->setOptions(options);
    }
    // Emitted for an empty filter list too, and in drop-down mode even when no drop-down is bound.
    emit filtersLoaded();
}

QList<FilterTogleObject*> TeacherFiltersManager::GetFilterList() const {
    QList<FilterTogleObject*> toggles;
    for (const auto& toggle : filterTogleObjectsInstantiated_) {
        // The pointers are guarded and turn null when a toggle is destroyed elsewhere, so dead
        // ones are left out.
        if (toggle)
            toggles.append(toggle);
    }
    return toggles;
}

std::optional<QList<ReceiverObject*>> TeacherFiltersManager::receiverObjectsInstantiated() const {
    // No value means that receivers were never asked for; an empty list means that they were, but
    // no entry exists now.
    if (!receiverObjectsInstantiated_)
        return std::nullopt;
    QList<ReceiverObject*> entries;
    for (const auto& entry : *receiverObjectsInstantiated_) {
        if (entry)
            entries.append(entry);
    }
    return entries;
}

void TeacherFiltersManager::OnRefreshListClicked() {
    // This must come before the request starts, because ShowReceivers uses the list without
    // checking that it exists.
    if (!receiverObjectsInstantiated_)
        receiverObjectsInstantiated_.emplace();
    const FilterServiceData request = ChosenFilters();
    // Only the newest request may fill the lists: an older answer arriving late would replace the
    // receivers of the filters chosen since.
    routines.stop(receiversRequest_);
    receiversRequest_ = routines.start(GetReceivers(request));
}

FilterServiceData TeacherFiltersManager::ChosenFilters() {
    FilterServiceData request;
    const QList<FilterTogleObject*> toggles = GetFilterList();
    if (filterType_ == FilterType::LIST) {
        // Every toggle that is on adds its filter. With none on, the request still goes out, with
        // an empty filter list.
        for (const FilterTogleObject* toggle : toggles) {
            if (toggle->toggleIsOn())
                request.filters.append(toggle->GetFilterData());
        }
        return request;
    }
    // The drop-down's value serves as an index into the filters. With 3 filters, 0 to 2 pick one;
    // -1, used when no drop-down is bound, fails the range check and leaves the request empty.
    const int chosen = dropdown_ ? dropdown_->value() : -1;
    if (chosen >= 0 && chosen < toggles.size()) {
        request.filters.append(toggles[chosen]->GetFilterData());
        // The id starts at 0, so choosing the first filter on the first refresh emits no signal.
        if (currentFilterId_ != chosen) {
            currentFilterId_ = chosen;
            emit currentFilterIdChanged();
        }
    }
    // In drop-down mode a refresh also makes the scene's student lists load again, whatever was
    // chosen. Their routines run in this manager's set, so they stop when it is destroyed.
    for (Component* component : Scene::all()) {
        if (auto* students = dynamic_cast<FilteredStudentList*>(component))
            routines.start(students->GetStudents());
    }
    return request;
}

Routine TeacherFiltersManager::GetReceivers(FilterServiceData request) {
    RequestInProgress loading(this);
    const auto result = co_await call<ReceiversAnswerData>(WebServicesUtility::GetPostWebRequest(
        GameServices::getReceiversByFilter, encodeJson(request), true));
    if (const ReceiversAnswerData* data = result.data())
        ShowReceivers(data->filters);
}

void TeacherFiltersManager::ShowReceivers(const QList<ReceiverAnswer>& receivers) {
    for (const auto& entry : *receiverObjectsInstantiated_) {
        if (!entry)
            continue;
        if (auto* container = qobject_cast<Container*>(entry->parent()))
            container->destroy(entry);
        else
            entry->deleteLater();
    }
    receiverObjectsInstantiated_->clear();

    Container* available =
        receiversListDeselected_ ? receiversListDeselected_->GetListContainer() : nullptr;
    if (!available) {
        qCWarning(lcAudience) << "the available receivers list has no container";
        return;
    }
    // Receivers are told apart by who they are, not by their names: two families may share one.
    QSet<QString> shown;
    for (const ReceiverAnswer& receiver : receivers) {
        const QString identity = identityOf(receiver);
        if (shown.contains(identity))
            continue;
        shown.insert(identity);
        auto* entry = available->instantiate<ReceiverObject>();
        entry->InitReceiver(receiver, receiver.detail);
        receiverObjectsInstantiated_->append(entry);
    }
    ShowDisambiguations();
    emit receiversShown();
}

void TeacherFiltersManager::ShowDisambiguations() {
    QHash<QString, QList<ReceiverObject*>> byName;
    const QList<ReceiverObject*> entries =
        receiverObjectsInstantiated().value_or(QList<ReceiverObject*>());
    for (ReceiverObject* entry : entries)
        byName[entry->GetReceiversData().value].append(entry);
    for (const QList<ReceiverObject*>& namesakes : std::as_const(byName)) {
        if (namesakes.size() < 2)
            continue;
        QHash<QString, int> uses;
        for (const ReceiverObject* entry : namesakes)
            ++uses[detailOf(*entry)];
        for (ReceiverObject* entry : namesakes) {
            QString detail = detailOf(*entry);
            if (uses.value(detail) > 1)
                detail =
                    QStringLiteral("%1 · n.º %2").arg(detail).arg(entry->GetReceiversData().id);
            entry->ShowDisambiguation(detail);
        }
    }
}

void TeacherFiltersManager::SelectReceivers() {
    MoveReceivers(receiversListDeselected_, receiversListSelected_, true);
}

void TeacherFiltersManager::DeselectReceivers() {
    MoveReceivers(receiversListSelected_, receiversListDeselected_, true);
}

void TeacherFiltersManager::SelectAllReceivers() {
    MoveReceivers(receiversListDeselected_, receiversListSelected_, false);
}

void TeacherFiltersManager::DeselectAllReceivers() {
    MoveReceivers(receiversListSelected_, receiversListDeselected_, false);
}

void TeacherFiltersManager::MoveReceivers(ReceiversList* source, ReceiversList* target,
                                          bool highlightedOnly) {
    if (!source || !target) {
        qCWarning(lcAudience) << "the receivers lists are not bound";
        return;
    }
    // The loop runs over a separate list of pointers, so adopting an entry into the target does
    // not disturb it. Entries arrive in the order they had in the source.
    for (ReceiverObject* entry : source->GetReceiverObjectsAssigned()) {
        if (highlightedOnly && !entry->IsSelected())
            continue;
        target->AssignReceiverElement(entry);
        // Dropping the highlight keeps a moved entry from being picked up by the next move in the
        // other direction.
        entry->DeselectReceiver();
    }
}

void TeacherFiltersManager::OnSelectDropdown() {
    if (!contentDropdown_ || !dropdown_)
        return;
    // The open list has one row per option, named as the option.
    contentDropdown_->clear();
    for (const QString& option : dropdown_->options()) {
        auto* row = contentDropdown_->instantiate<FilterTogleObject>();
        row->InitFilter(FilterData{QString(), option, 0, std::nullopt});
    }
    const QList<FilterTogleObject*> filters = GetFilterList();
    QList<FilterTogleObject*> rows = contentDropdown_->itemsOf<FilterTogleObject>();
    rows.removeIf([](const FilterTogleObject* row) { return !row->active(); });
    for (int i = 0; i < rows.size() && i < filters.size(); ++i) {
        const QString name = rows[i]->GetName();
        const bool namesAFilter =
            std::any_of(filters.cbegin(), filters.cend(), [&](const FilterTogleObject* filter) {
                return name.contains(filter->GetFilterData().value);
            });
        if (namesAFilter)
            rows[i]->ActivateRedDot(filters[i]->IsRedCircleActive());
    }
}

void TeacherFiltersManager::requestStarted() {
    // A count is needed because the filters and the receivers can load at the same time: when one
    // of two requests ends, the count goes from 2 to 1 and the icon stays on.
    ++requestsInProgress_;
    if (loadingIcon_)
        loadingIcon_->setActive(true);
}

void TeacherFiltersManager::requestEnded() {
    --requestsInProgress_;
    if (loadingIcon_)
        loadingIcon_->setActive(requestsInProgress_ > 0);
}

}  // namespace jardin
