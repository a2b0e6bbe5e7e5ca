#include "ContentManager.h"

#include <algorithm>
#include <utility>

#include "content/ContentLog.h"
#include "runtime/Scene.h"
#include "services/Call.h"
#include "ui/AlertPanel.h"

namespace jardin {

namespace {

constexpr int kFavoritesSubcategory = ContentPost::FAVORITOS;

}  // namespace

QString ContentManager::addFailedText() {
    return QStringLiteral(
        "No se pudo guardar en favoritos. Revisa tu conexión e inténtalo de "
        "nuevo.");
}

QString ContentManager::removeFailedText() {
    return QStringLiteral(
        "No se pudo quitar de favoritos. Revisa tu conexión e inténtalo de "
        "nuevo.");
}

QString ContentManager::documentsFailedText() {
    return QStringLiteral(
        "No se pudieron cargar los contenidos. Revisa tu conexión e inténtalo de "
        "nuevo.");
}

// Cards already made stay where they are; the new container counts from the next
// CreateElementsOfCatalog call.
void ContentManager::setEntertainContent(Container* value) {
    entertainContent_ = value;
    emit bindingsChanged();
}

void ContentManager::setRecomendationsContent(Container* value) {
    recomendationsContent_ = value;
    emit bindingsChanged();
}

void ContentManager::setContentWarning(ViewObject* value) {
    contentWarning_ = value;
    emit bindingsChanged();
}

void ContentManager::setLoadingIcon(ViewObject* value) {
    loadingIcon_ = value;
    emit bindingsChanged();
}

QVariantList ContentManager::iconsListValue() const {
    QVariantList icons;
    for (const NamedIcon& icon : iconsList_)
        icons.append(QVariantMap{{QStringLiteral("name"), icon.name},
                                 {QStringLiteral("image"), icon.image}});
    return icons;
}

// Order matters, since iconFor takes the first match. A missing key becomes an empty string and
// the entry is kept. Replacing the list invalidates pointers that iconFor returned earlier.
void ContentManager::setIconsList(const QVariantList& icons) {
    iconsList_.clear();
    for (const QVariant& value : icons) {
        const QVariantMap icon = value.toMap();
        iconsList_.append({icon.value(QStringLiteral("name")).toString(),
                           icon.value(QStringLiteral("image")).toString()});
    }
    emit bindingsChanged();
}

QVariantList ContentManager::backgroundSpritesValue() const {
    QVariantList colours;
    for (const QColor& colour : backgroundSprites_)
        colours.append(colour);
    return colours;
}

void ContentManager::setBackgroundSprites(const QVariantList& colours) {
    backgroundSprites_.clear();
    for (const QVariant& colour : colours)
        backgroundSprites_.append(colour.value<QColor>());
    emit bindingsChanged();
}

// Skips cards destroyed elsewhere, whose guarded pointers have turned null.
QList<ContentPost*> ContentManager::loadedPosts() const {
    QList<ContentPost*> cards;
    for (const auto& card : loadedPosts_)
        if (card)
            cards.append(card);
    return cards;
}

void ContentManager::onEnable() {
    if (categoryId_ > 0)
        ButtonGetCategoryWithID(categoryId_);
}

// Stopped coroutines never reach the lines that lower the counter or clear the flag, so both are
// reset by hand; otherwise the loading icon would still be on when the panel is shown again.
void ContentManager::onDisable() {
    routines.stopAll();
    listingRoutines_.stopAll();
    listingTasks_ = 0;
    categoryLoading_ = false;
    listingAwaitingCategory_.reset();
    updateLoading();
}

void ContentManager::ButtonGetCategoryWithID(int num) {
    routines.start(GetCategoryWithID(num));
}

// Records the choice without loading anything. New cards take their background from it, and
// second-level listings use it as their key.
void ContentManager::SetCurrentSubCategory(int id) {
    if (currentSubcategory_ == id)
        return;
    currentSubcategory_ = id;
    emit currentSubcategoryChanged();
}

void ContentManager::LoadSubCategory(int id) {
    routines.start(GetSubcategoryWithID(id));
}

Routine ContentManager::GetCategoryWithID(int id) {
    // The favourites are emptied along with the index because OrderCatalogs reads them again from
    // the new answer.
    subCategoriesCatalogs_.clear();
    favorites_.clear();
    const WebRequest request = WebServicesUtility::GetGetWebRequest(
        GameServices::getCategoryWithID,
        UrlParams{{QStringLiteral("CATEGORIA"), QString::number(id)}});
    qCInfo(lcContent).noquote() << request.url;
    categoryLoading_ = true;
    updateLoading();
    const auto result = co_await call<Catalogs>(request);
    categoryLoading_ = false;
    updateLoading();
    if (result.outcome == CallOutcome::NoData)
        qCInfo(lcContent) << "GetCategoryWithID devuelve vacio";
    if (const Catalogs* data = result.data())
        OrderCatalogs(*data, subCategoriesCatalogs_);
    // Runs after a failed answer too. The flag is already down, so this call cannot queue itself
    // again, and the exchange makes sure the request is used once.
    if (const auto awaiting = std::exchange(listingAwaitingCategory_, std::nullopt))
        LoadCatalogsDocuments(*awaiting, 0);
}

Routine ContentManager::GetSubcategoryWithID(int id) {
    subSubCategoriesCatalogs_.clear();
    const WebRequest request =
        WebServicesUtility::GetGetWebRequest(GameServices::getSubcategoryCatalogWithID,
                                             {{QStringLiteral("CATEGORIA"), QString::number(id)}});
    qCInfo(lcContent).noquote() << request.url;
    const auto result = co_await call<Catalogs>(request);
    if (result.outcome == CallOutcome::NoData)
        qCInfo(lcContent) << "GetCategoryWithID devuelve vacio";
    // Without data nothing is listed and the cards on screen stay. The id passed here is replaced
    // by currentSubcategory_ because the type is 1, so SetCurrentSubCategory must have run before
    // the answer arrives.
    if (const Catalogs* data = result.data()) {
        OrderCatalogs(*data, subSubCategoriesCatalogs_);
        LoadCatalogsDocuments(id, 1);
    }
}

// Stores the whole answer under each subcategory it mentions, not just that subcategory's
// catalogs. An answer with catalogs of subcategories 1 and 2 is held under both keys, so readers
// must filter by subCategoryId.
void ContentManager::OrderCatalogs(const Catalogs& c, QMap<qint32, Catalogs>& dictionary) {
    if (!c.catalogs)
        return;
    for (const Catalog& catalog : *c.catalogs) {
        if (!dictionary.contains(catalog.subCategoryId))
            dictionary.insert(catalog.subCategoryId, c);
        const auto& held = dictionary[catalog.subCategoryId].catalogs;
        const bool holdsIt =
            held && std::any_of(held->begin(), held->end(), [&](const Catalog& other) {
                return other.id == catalog.id && other.subCategoryId == catalog.subCategoryId;
            });
        if (!holdsIt)
            dictionary.insert(catalog.subCategoryId, c);
        // The favourites catalog is found by its subcategory number, and its id is kept for later
        // add and remove requests. The read goes into the general group, so a new listing does not
        // cancel it.
        if (catalog.subCategoryId == kFavoritesSubcategory) {
            favoriteCatalogId_ = catalog.id;
            routines.start(GetCatalogDocumentsWithID(catalog.id, true));
        }
    }
}

// Type 0 lists from the category's index by the given id; any other type uses the second-level
// index and ignores the id.
void ContentManager::LoadCatalogsDocuments(int subcategoryID, int type) {
    const QMap<qint32, Catalogs>& map =
        type != 0 ? subSubCategoriesCatalogs_ : subCategoriesCatalogs_;
    if (type != 0)
        subcategoryID = currentSubcategory_;
    // A new listing: documents of an earlier one are no longer wanted.
    listingRoutines_.stopAll();
    listingTasks_ = 0;
    // The index was emptied when the category load began, so the id is remembered for
    // GetCategoryWithID to list later. A newer id replaces an older one.
    if (type == 0 && categoryLoading_)
        listingAwaitingCategory_ = subcategoryID;
    updateLoading();
    // The warning stays up if the subcategory is not in the index; a catalog in the stored answer
    // takes it down while documents load.
    showWarning(true);
    const auto entry = map.constFind(subcategoryID);
    if (entry != map.constEnd()) {
        if (!entry->catalogs) {
            showWarning(true);
            qCCritical(lcContent).noquote()
                << "Esta subcategoria no posee ningun catalogo: the stored answer for subcategory"
                << subcategoryID << "has no catalogs list";
            return;
        }
        for (const Catalog& catalog : *entry->catalogs) {
            showWarning(false);
            // The stored answer can hold other subcategories' catalogs, so only matching ones are
            // requested.
            if (catalog.subCategoryId == subcategoryID) {
                listingTaskStarted();
                listingRoutines_.start(GetCatalogDocumentsWithID(catalog.id, false));
            }
        }
    }
    DeleteLoadedPost();
}

Routine ContentManager::GetCatalogDocumentsWithID(int num, bool read) {
    const WebRequest request =
        WebServicesUtility::GetGetWebRequest(GameServices::getCatalogDocumentsWithID,
                                             {{QStringLiteral("DOCUMENTO"), QString::number(num)}});
    qCInfo(lcContent).noquote() << request.url;
    const auto result = co_await call<Catalogs>(request);
    if (!read)
        listingTaskEnded();
    // The listing had catalogs, so its empty notice is hidden: without this the cards would just
    // be missing.
    if (!read && !result.answered())
        tellUser(documentsFailedText());
    if (result.outcome == CallOutcome::NoData)
        qCInfo(lcContent) << "devuelve vacio";
    const Catalogs* data = result.data();
    if (!data)
        co_return;
    if (!read) {
        CreateElementsOfCatalog(*data);
    } else if (num == favoriteCatalogId_ && data->catalogs) {
        QStringList documents;
        for (const Catalog& element : *data->catalogs)
            if (!element.documents.isEmpty())
                documents.append(element.documents.first().id);
        AddToFavoriteList(documents);
    }
}

// Skips ids already held, because removeOne takes out a single copy and a duplicate would leave
// the document a favourite.
void ContentManager::AddToFavoriteList(const QStringList& documents) {
    for (const QString& id : documents)
        if (!favorites_.contains(id))
            favorites_.append(id);
}

// Matches by substring: "audio/mp3" gives "audio", which finds the first icon whose name contains
// it. The result points into iconsList_ and is null when nothing matches.
const NamedIcon* ContentManager::iconFor(const QString& iconType) const {
    const QString name = iconType.section(QLatin1Char('/'), 0, 0);
    for (const NamedIcon& icon : iconsList_)
        if (icon.name.contains(name))
            return &icon;
    return nullptr;
}

void ContentManager::CreateElementsOfCatalog(const Catalogs& service) {
    // The first container is used only while it is visible; otherwise cards go to the second, even
    // if that one is hidden.
    Container* parent = entertainContent_ && entertainContent_->activeInHierarchy()
                            ? entertainContent_.data()
                            : recomendationsContent_.data();
    if (!parent) {
        qCWarning(lcContent) << "the library has no container to put its cards in";
        return;
    }
    // An absent list is treated as an empty one, so no cards are made and the warning depends on
    // what the container already holds.
    for (const Catalog& element : service.catalogs.value_or(QList<Catalog>())) {
        if (element.documents.isEmpty()) {
            qCWarning(lcContent) << "catalog element" << element.id << "has no document";
            continue;
        }
        const Content& document = element.documents.first();
        auto* card = parent->instantiate<ContentPost>(favoriteSprites_, backgroundSprites_);
        card->content.name = document.name;
        card->content.edad = document.edad;
        card->content.description = document.description;
        card->content.contentUrl = document.contentUrl;
        card->content.id = document.id;
        card->content.iconType = document.iconType;
        card->content.tag = document.tag;
        card->setActive(true);
        card->LoadTexts();
        card->AssignIcon(iconFor(document.iconType));
        card->AssignBackgroundColor(currentSubcategory_);
        loadedPosts_.append(card);
        // This press comes before OnFavoriteButton is attached, so it only turns the card to its
        // favourite look and sends nothing to the backend.
        if (favorites_.contains(card->content.id))
            card->favoriteButton()->onClick().invoke();
        // One action for the card's life, choosing by the look the press just gave it.
        card->favoriteButton()->onClick().add([this, card] { OnFavoriteButton(card); });
    }
    // Several catalogs can fill the same container, so the check is on its total and not on this
    // answer alone.
    showWarning(parent->count() == 0);
}

// The card's own listener was added first and has already flipped isFavorite, so true here means
// the user has just added it.
void ContentManager::OnFavoriteButton(ContentPost* card) {
    const QString id = card->content.id;
    if (card->isFavorite()) {
        favorites_.append(id);
        // Sends the full list including the new id, while a removal below sends just the one id.
        routines.start(AddToFavorite(favorites_, id, card));
        return;
    }
    favorites_.removeOne(id);
    // A card listed under favourites no longer belongs there and goes at once. The id was copied
    // above because the request still needs it.
    const bool destroyNow = card->currentCategorie() == kFavoritesSubcategory;
    if (destroyNow) {
        loadedPosts_.removeAll(card);
        if (auto* container = qobject_cast<Container*>(card->parent()))
            container->destroy(card);
        else
            card->deleteLater();
    }
    routines.start(RemoveFromFavorite({id}, destroyNow ? nullptr : card, destroyNow));
}

Routine ContentManager::AddToFavorite(QStringList documentIds, QString addedId,
                                      QPointer<ContentPost> card) {
    const QString body = encodeJson(ContentFavorite{favoriteCatalogId_, documentIds}, true);
    qCInfo(lcContent) << "addToFavorites, documents:" << documentIds.size();
    const auto result = co_await callUnread(
        WebServicesUtility::GetPostWebRequest(GameServices::addToFavorites, body, true));
    if (result.answered())
        co_return;
    qCWarning(lcContent) << "addToFavorites: not saved";
    favorites_.removeOne(addedId);
    if (card && card->isFavorite())
        card->PressFavoriteButton();
    tellUser(addFailedText());
}

Routine ContentManager::RemoveFromFavorite(QStringList documentIds, QPointer<ContentPost> card,
                                           bool cardWasDestroyed) {
    const QString body = encodeJson(ContentFavorite{favoriteCatalogId_, documentIds}, true);
    qCInfo(lcContent) << "removeFromFavorites, documents:" << documentIds.size();
    const auto result = co_await callUnread(
        WebServicesUtility::GetPostWebRequest(GameServices::removeFromFavorites, body, true));
    if (result.answered())
        co_return;
    qCWarning(lcContent) << "removeFromFavorites: not saved";
    AddToFavoriteList(documentIds);
    if (card && !card->isFavorite())
        card->PressFavoriteButton();
    // The un-favourited card left the favourites list at once; list them again to bring it back.
    if (cardWasDestroyed && currentSubcategory_ == kFavoritesSubcategory)
        LoadCatalogsDocuments(kFavoritesSubcategory, 0);
    tellUser(removeFailedText());
}

// Works on the copy from loadedPosts(), so destroying cards cannot disturb the loop.
void ContentManager::DeleteLoadedPost() {
    for (ContentPost* card : loadedPosts()) {
        if (auto* container = qobject_cast<Container*>(card->parent()))
            container->destroy(card);
        else
            card->deleteLater();
    }
    loadedPosts_.clear();
}

void ContentManager::showWarning(bool shown) {
    if (contentWarning_)
        contentWarning_->setActive(shown);
}

void ContentManager::listingTaskStarted() {
    ++listingTasks_;
    updateLoading();
}

void ContentManager::listingTaskEnded() {
    // Held at zero so that the count cannot go negative and hide a later task.
    listingTasks_ = std::max(0, listingTasks_ - 1);
    updateLoading();
}

void ContentManager::updateLoading() {
    // The icon stays on until both the category and the listing's documents are done.
    if (loadingIcon_)
        loadingIcon_->setActive(listingTasks_ > 0 || categoryLoading_);
}

void ContentManager::tellUser(const QString& text) {
    if (auto* alert = Scene::find<AlertPanel>())
        alert->ShowAlertPanel(text);
    else
        qCWarning(lcContent).noquote() << "no alert panel in the scene:" << text;
}

}  // namespace jardin
