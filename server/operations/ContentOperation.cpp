// The content library: categories, subcategories, catalog documents and favourites.
//
// getCategoryWithID — GET /api/content/category?id=<category>, no body, parameter "id": every
//   catalog of the category, then the signed-in family's favourites catalog (subcategory 5).
// getSubcategoryCatalogWithID — GET /api/content/subcategory?id=<subcategory>, no body,
//   parameter "id": the catalogs of that subcategory (for 5, the family's favourites catalog).
// getCatalogDocumentsWithID — GET /api/content/catalog?id=<catalog>, no body, parameter "id": one
//   element per document of the catalog, each the catalog with that one document. A favourites
//   catalog is readable by its family only.
//   Catalog answers: {"catalogs":[{"id","catalogDescription","categoryId","subCategoryId",
//   "subCategoryDescription","iconType","documents":[{"id","edad","contentUrl","name",
//   "description","iconType","tag"}]}]}
// addToFavorites — POST /api/content/favorite/add, JSON body {"CatalogId": <int>,
//   "DocumentIds": [<text>...]}: adds the documents to the family's favourites catalog, which
//   CatalogId must name. Answer data: {"documents":[...]} with the favourites after the change.
// removeFromFavorites — POST /api/content/favorite/remove, same JSON body: takes the documents out.

#include <httplib.h>

#include <optional>
#include <string>
#include <vector>

#include "../Database.h"
#include "../Media.h"
#include "../SeedContent.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kCatalogsType = "Catalogs";
constexpr const char* kDocumentsType = "Documents";
// Marks a stored address as relative to this server's media; documentOf replaces it with the media
// base.
constexpr const char* kMediaPrefix = "media:";

// catalogOf reads these columns by position, 0 to 5, so a change of order has to be made in both.
// A query that appends a column finds it at 6.
constexpr const char* kCatalogColumns =
    "id, category_id, sub_category_id, description, sub_category_description, icon_type";

// Builds on badRequest and then sets 403 twice, in the result's status and in its first error, so
// that both agree. front() relies on badRequest having added an error.
OperationResult refused(const std::string& dataType, const std::string& message) {
    OperationResult result = badRequest(dataType, message);
    result.status = 403;
    result.errors.front().id = 403;
    return result;
}

// Refuses negative ids only. Zero passes and is looked up like any other id.
std::optional<std::int64_t> idParameter(const Arguments& args) {
    const std::int64_t id = args.number("id");
    if (id < 0)
        return std::nullopt;
    return id;
}

// Reads the statement's current row, so step() must have succeeded first. The caller supplies the
// documents: an empty array in listings, one document in getCatalogDocuments.
Json catalogOf(const Statement& row, Json documents) {
    return Json{{"id", row.columnInt(0)},
                {"catalogDescription", row.columnText(3)},
                {"categoryId", row.columnInt(1)},
                {"subCategoryId", row.columnInt(2)},
                {"subCategoryDescription", row.columnText(4)},
                {"iconType", row.columnText(5)},
                {"documents", std::move(documents)}};
}

// Columns: id, edad, content_url, name, description, icon_type, tag.
Json documentOf(const std::string& mediaBase, const Statement& row, int first) {
    // first is the position of the id column, and the other six follow it in the order above. A
    // stored "media:a.pdf" becomes the media base followed by "a.pdf", while an address without
    // the prefix is passed on unchanged.
    std::string url = row.columnText(first + 2);
    if (url.rfind(kMediaPrefix, 0) == 0)
        url = mediaBase + url.substr(std::char_traits<char>::length(kMediaPrefix));
    return Json{{"id", row.columnText(first)},
                {"edad", row.columnText(first + 1)},
                {"contentUrl", url},
                {"name", row.columnText(first + 3)},
                {"description", row.columnText(first + 4)},
                {"iconType", row.columnText(first + 5)},
                {"tag", row.columnText(first + 6)}};
}

// The family's favourites catalog id, or nothing for a user without one.
std::optional<std::int64_t> favoritesCatalogOf(Database& db, std::int64_t userId) {
    // The lowest id wins if a user owns several such catalogs, so the answer stays the same
    // between calls.
    auto select = db.prepare(
        "SELECT id FROM content_catalogs WHERE owner_id = ?1 AND "
        "sub_category_id = ?2 ORDER BY id LIMIT 1");
    select.bind(1, userId).bind(2, kFavoritesSubcategory);
    if (!select.step())
        return std::nullopt;
    return select.columnInt(0);
}

// Catalogs visible to the user: the shared ones and the user's own.
Json catalogsWhere(OperationContext& context, const std::string& condition, std::int64_t value) {
    // condition becomes part of the SQL text, so it must be fixed text from the code that uses ?1;
    // the request's value is only bound. It is not put in parentheses, so an OR inside it would
    // get round the owner test that follows. The lock is held until the rows are read.
    auto lock = context.db.lock();
    createContentSchema(context.db);
    // The sort key "owner_id IS NOT NULL" is 0 for shared catalogs and 1 for the user's own, which
    // puts the favourites last.
    auto select = context.db.prepare(std::string("SELECT ") + kCatalogColumns +
                                     " FROM content_catalogs WHERE " + condition +
                                     " AND (owner_id IS NULL OR owner_id = ?2) "
                                     "ORDER BY owner_id IS NOT NULL, id");
    select.bind(1, value).bind(2, context.user->id);
    Json catalogs = Json::array();
    while (select.step())
        catalogs.push_back(catalogOf(select, Json::array()));
    return Json{{"catalogs", std::move(catalogs)}};
}

// Favourites need no extra step, since their catalog is a row with an owner and catalogsWhere
// includes it when its category matches.
OperationResult getCategory(OperationContext& context) {
    const auto id = idParameter(context.args);
    if (!id)
        return badRequest(kCatalogsType, "Categoría no válida");
    return dataResult(kCatalogsType, catalogsWhere(context, "category_id = ?1", *id));
}

// Subcategory 5 takes the same path as the others: the owner test in catalogsWhere leaves out the
// catalogs of other families.
OperationResult getSubcategory(OperationContext& context) {
    const auto id = idParameter(context.args);
    if (!id)
        return badRequest(kCatalogsType, "Subcategoría no válida");
    return dataResult(kCatalogsType, catalogsWhere(context, "sub_category_id = ?1", *id));
}

OperationResult getCatalogDocuments(OperationContext& context) {
    const auto id = idParameter(context.args);
    if (!id)
        return badRequest(kCatalogsType, "Catálogo no válido");
    auto lock = context.db.lock();
    createContentSchema(context.db);
    // owner_id is appended after the six shared columns and so is column 6, which the checks below
    // read.
    auto catalog = context.db.prepare(std::string("SELECT ") + kCatalogColumns +
                                      ", owner_id FROM content_catalogs WHERE id = ?1");
    catalog.bind(1, *id);
    // An unknown id is answered with an empty list, not with an error.
    if (!catalog.step())
        return dataResult(kCatalogsType, Json{{"catalogs", Json::array()}});
    // A catalog without an owner is open to everyone. This check has to come before any document
    // is read.
    if (!catalog.columnIsNull(6) && catalog.columnInt(6) != context.user->id)
        return refused(kCatalogsType, "Este catálogo pertenece a otra familia");

    // From here on an owner can only be the current user, and an owned catalog is treated as the
    // favourites. Its documents come from content_favorites, not from the catalog_id of the
    // documents.
    const bool favorites = !catalog.columnIsNull(6);
    auto documents = context.db.prepare(
        favorites ? "SELECT d.id, d.edad, d.content_url, d.name, d.description, d.icon_type, "
                    "d.tag FROM content_favorites f JOIN content_documents d ON d.id = "
                    "f.document_id WHERE f.user_id = ?1 ORDER BY f.position, f.rowid"
                  : "SELECT id, edad, content_url, name, description, icon_type, tag FROM "
                    "content_documents WHERE catalog_id = ?1 ORDER BY position, id");
    // ?1 differs between the two queries: the user for favourites, the catalog otherwise.
    documents.bind(1, favorites ? context.user->id : *id);
    Json catalogs = Json::array();
    // The catalog statement stays on its single row while this one advances, so its fields repeat
    // in each element. Three documents give three elements, and an empty catalog gives none.
    while (documents.step())
        catalogs.push_back(
            catalogOf(catalog, Json::array({documentOf(context.mediaBase, documents, 0)})));
    return dataResult(kCatalogsType, Json{{"catalogs", std::move(catalogs)}});
}

// The body {"CatalogId": int, "DocumentIds": [text...]} and nothing else.
struct FavoriteChange {
    std::int64_t catalogId = 0;
    std::vector<std::string> documentIds;
};

// Checks the types before anything is changed. One element that is not text refuses the whole
// body, so ["a", 3] yields nothing, while an empty array is accepted and changes nothing.
std::optional<FavoriteChange> favoriteChange(const Arguments& args) {
    const Json& ids = args.json().at("DocumentIds");
    if (!ids.is_array())
        return std::nullopt;
    FavoriteChange change{args.number("CatalogId"), {}};
    for (const Json& id : ids) {
        if (!id.is_string())
            return std::nullopt;
        change.documentIds.push_back(id.get<std::string>());
    }
    return change;
}

// Takes no lock itself; changeFavorites calls it while holding one. The join leaves out favourites
// whose document is not in content_documents.
Json favoritesOf(OperationContext& context) {
    auto select = context.db.prepare(
        "SELECT d.id, d.edad, d.content_url, d.name, d.description, d.icon_type, d.tag FROM "
        "content_favorites f JOIN content_documents d ON d.id = f.document_id WHERE f.user_id = ?1 "
        "ORDER BY f.position, f.rowid");
    select.bind(1, context.user->id);
    Json documents = Json::array();
    while (select.step())
        documents.push_back(documentOf(context.mediaBase, select, 0));
    return Json{{"documents", std::move(documents)}};
}

// Serves both operations, with add choosing between them. The body is parsed before the lock is
// taken, and ownership is checked before the transaction begins.
OperationResult changeFavorites(OperationContext& context, bool add) {
    const auto change = favoriteChange(context.args);
    if (!change)
        return badRequest(kDocumentsType, "Se esperaba un cuerpo JSON con CatalogId y DocumentIds");
    auto lock = context.db.lock();
    createContentSchema(context.db);
    const auto own = favoritesCatalogOf(context.db, context.user->id);
    // The client must name its own favourites catalog. A user without one is refused in the same
    // way as a user who names a different one.
    if (!own || *own != change->catalogId)
        return refused(kDocumentsType, "Catálogo de favoritos no válido");
    // Groups the changes for the whole list. An unknown document returns before commit(), so a
    // list with one bad id is not committed in part.
    Transaction transaction(context.db);
    for (const std::string& id : change->documentIds) {
        if (add) {
            auto known = context.db.prepare("SELECT 1 FROM content_documents WHERE id = ?1");
            known.bind(1, id);
            if (!known.step())
                return badRequest(kDocumentsType, "Documento desconocido: " + id);
            // A new favourite goes to the end: the first gets -1 + 1 = 0, and after a highest
            // position of 4 comes 5. OR IGNORE skips a row that would break a uniqueness rule
            // instead of failing.
            auto insert = context.db.prepare(
                "INSERT OR IGNORE INTO content_favorites (user_id, document_id, position) "
                "VALUES (?1, ?2, (SELECT COALESCE(MAX(position), -1) + 1 FROM content_favorites "
                "WHERE user_id = ?1))");
            insert.bind(1, context.user->id).bind(2, id);
            insert.run();
        } else {
            // Deleting a document that is not a favourite affects no row and is no error. Later
            // positions are not moved up, which is harmless because they are only used for
            // sorting.
            auto remove = context.db.prepare(
                "DELETE FROM content_favorites WHERE user_id = ?1 AND document_id = ?2");
            remove.bind(1, context.user->id).bind(2, id);
            remove.run();
        }
    }
    transaction.commit();
    // Read after the commit but still under the lock, so the answer shows the list as this change
    // left it.
    return dataResult(kDocumentsType, favoritesOf(context));
}

}  // namespace

void registerContentOperations(OperationRegistry& registry) {
    const std::vector<Parameter> byId = {{"id", Value::Number}};
    registry.add("getCategoryWithID",
                 OperationDeclaration{.method = "GET", .query = byId, .handler = getCategory});
    registry.add("getSubcategoryCatalogWithID",
                 OperationDeclaration{.method = "GET", .query = byId, .handler = getSubcategory});
    registry.add(
        "getCatalogDocumentsWithID",
        OperationDeclaration{.method = "GET", .query = byId, .handler = getCatalogDocuments});
    const std::vector<Parameter> change = {{"CatalogId", Value::Number},
                                           {"DocumentIds", Value::Any}};
    registry.add("addToFavorites", OperationDeclaration{.method = "POST",
                                                        .body = BodyKind::Json,
                                                        .fields = change,
                                                        .handler = [](OperationContext& context) {
                                                            return changeFavorites(context, true);
                                                        }});
    registry.add("removeFromFavorites",
                 OperationDeclaration{.method = "POST",
                                      .body = BodyKind::Json,
                                      .fields = change,
                                      .handler = [](OperationContext& context) {
                                          return changeFavorites(context, false);
                                      }});
}

}  // namespace jardin::server
