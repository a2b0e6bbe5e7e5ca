#include "SeedContent.h"

#include <vector>

#include "Database.h"

namespace jardin::server {

namespace {

// Filled by position, and all fields are strings, so swapping two values still compiles and only
// shows up as wrong data. The id becomes the primary key of content_documents and must be unique
// across all catalogs, not just within its own.
struct DemoDocument {
    std::string id, name, edad, description, contentUrl, iconType, tag;
};

// The subcategory's text comes before the catalog's own description, in the data below too:
// "Canciones" is the subcategory, "Canciones para cantar en familia" the catalog.
struct DemoCatalog {
    int subCategory;
    std::string subCategoryDescription, description, iconType;
    // Their order here becomes the stored position.
    std::vector<DemoDocument> documents;
};

// Several catalogs may share a subcategory: number 1 appears twice, and each entry repeats the
// text "Canciones" because there is no separate table of subcategories. Number 5 is left out, as
// it is kFavoritesSubcategory and its catalogs are created per family in seedContent. The list is
// built once and kept for the life of the program.
const std::vector<DemoCatalog>& demoCatalogs() {
    static const std::vector<DemoCatalog> catalogs = {
        {1,
         "Canciones",
         "Canciones para cantar en familia",
         "music/song",
         {{"doc-101", "Los pollitos dicen", "2 a 4 años",
           "La canción de siempre, con la letra para cantarla juntos.", "media:library-01.pdf",
           "music/lyrics", "Letra"},
          {"doc-102", "Arroz con leche", "3 a 5 años",
           "Canción de ronda para jugar tomados de la mano.", "media:library-02.pdf",
           "music/lyrics", "Letra"},
          {"doc-103", "La fiesta de los globos", "2 a 5 años",
           "Un video para bailar y contar los globos que suben.", "media:clip.avi", "video/clip",
           "Video"}}},
        {1,
         "Canciones",
         "Canciones de cuna",
         "music/lullaby",
         {{"doc-104", "Duérmete mi niño", "0 a 3 años",
           "Canción de cuna tradicional para la hora de dormir.", "media:library-03.pdf",
           "music/lyrics", "Letra"},
          {"doc-105", "Canciones infantiles en la web", "2 a 6 años",
           "Una selección de canciones infantiles de la Biblioteca Nacional Digital.",
           "https://www.bibliotecanacionaldigital.gob.cl/", "link/web", "Sitio web"}}},
        {2,
         "Cuentos",
         "Cuentos para leer antes de dormir",
         "book/story",
         {{"doc-201", "El conejo que quería volar", "3 a 6 años",
           "Un cuento breve sobre un conejo soñador y sus amigos del huerto.",
           "media:library-04.pdf", "book/story", "Cuento"},
          {"doc-202", "La tortuga y el arcoíris", "3 a 6 años",
           "Una tortuga recorre el jardín buscando los siete colores.", "media:library-05.pdf",
           "book/story", "Cuento"}}},
        {2,
         "Cuentos",
         "Cuentos ilustrados",
         "book/picture",
         {{"doc-203", "Un día en el jardín", "2 a 5 años",
           "Una lámina para contar lo que hacemos durante el día.", "media:picture-03.jpg",
           "book/picture", "Lámina"},
          {"doc-204", "Cuentos del mundo", "4 a 6 años",
           "Cuentos tradicionales de distintos países para leer en voz alta.",
           "https://www.cervantesvirtual.com/", "link/web", "Sitio web"}}},
        {3,
         "Juegos",
         "Juegos para la casa",
         "game/home",
         {{"doc-301", "Busca las diferencias", "4 a 6 años",
           "Dos láminas casi iguales: ¿cuántas diferencias encuentras?", "media:picture-07.jpg",
           "game/puzzle", "Juego"},
          {"doc-302", "El juego de las estatuas", "3 a 6 años",
           "Bailamos con música y nos quedamos quietos cuando se detiene.", "media:library-06.pdf",
           "game/movement", "Movimiento"}}},
        {4,
         "Inglés",
         "Primeras palabras en inglés",
         "english/words",
         {{"doc-401", "Colors and shapes", "3 a 6 años",
           "Aprendemos los colores y las formas en inglés.", "media:library-07.pdf",
           "english/words", "Vocabulario"},
          {"doc-402", "Songs in English", "3 a 6 años",
           "Canciones sencillas en inglés para cantar en casa.",
           "https://learnenglishkids.britishcouncil.org/", "link/web", "Sitio web"}}},
        {6,
         "Actividades",
         "Actividades manuales",
         "activity/craft",
         {{"doc-601", "Pintura con las manos", "2 a 5 años",
           "Ideas para pintar con las manos y materiales seguros.", "media:picture-11.jpg",
           "activity/craft", "Manualidad"},
          {"doc-602", "Huerto en un vaso", "3 a 6 años",
           "Sembremos porotos en un vaso y miremos cómo crecen.", "media:library-08.pdf",
           "activity/garden", "Naturaleza"}}},
        {7,
         "Crianza",
         "Consejos de crianza",
         "family/parenting",
         {{"doc-701", "Rutinas para dormir", "Familias",
           "Cómo acompañar la hora de dormir con rutinas tranquilas.", "media:library-09.pdf",
           "family/sleep", "Consejo"},
          {"doc-702", "Chile Crece Contigo", "Familias",
           "El programa de apoyo a la primera infancia del Gobierno de Chile.",
           "https://www.crececontigo.gob.cl/", "link/web", "Sitio web"}}},
        {8,
         "Salud",
         "Salud infantil",
         "health/child",
         {{"doc-801", "Colación saludable", "Familias",
           "Ideas de colaciones saludables para enviar al jardín.", "media:library-10.pdf",
           "health/food", "Alimentación"},
          {"doc-802", "Calendario de vacunas", "Familias",
           "El calendario de vacunación del Ministerio de Salud.", "https://www.minsal.cl/",
           "link/web", "Sitio web"}}},
    };
    return catalogs;
}

}  // namespace

void createContentSchema(Database& db) {
    db.execScript(R"sql(
CREATE TABLE IF NOT EXISTS content_catalogs (
    id                       INTEGER PRIMARY KEY,
    category_id              INTEGER NOT NULL,
    sub_category_id          INTEGER NOT NULL,
    description              TEXT NOT NULL DEFAULT '',
    sub_category_description TEXT NOT NULL DEFAULT '',
    icon_type                TEXT NOT NULL DEFAULT '',
    owner_id                 INTEGER REFERENCES users(id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS content_documents (
    id          TEXT PRIMARY KEY,
    catalog_id  INTEGER NOT NULL REFERENCES content_catalogs(id) ON DELETE CASCADE,
    position    INTEGER NOT NULL,
    name        TEXT NOT NULL,
    edad        TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    content_url TEXT NOT NULL DEFAULT '',
    icon_type   TEXT NOT NULL DEFAULT '',
    tag         TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS content_documents_by_catalog ON content_documents (catalog_id, position);
CREATE TABLE IF NOT EXISTS content_favorites (
    user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    document_id TEXT NOT NULL REFERENCES content_documents(id) ON DELETE CASCADE,
    position    INTEGER NOT NULL,
    PRIMARY KEY (user_id, document_id)
);
)sql");
}

// Meant for a library that is still empty: the document ids are fixed, so a second run would break
// their primary key. The ids in familyIds must belong to stored users.
void seedContent(Database& db, const std::map<std::string, std::int64_t>& familyIds) {
    createContentSchema(db);
    auto insertCatalog = db.prepare(
        "INSERT INTO content_catalogs (category_id, sub_category_id, description, "
        "sub_category_description, icon_type, owner_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    auto insertDocument = db.prepare(
        "INSERT INTO content_documents (id, catalog_id, position, name, edad, description, "
        "content_url, icon_type, tag) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    for (const DemoCatalog& catalog : demoCatalogs()) {
        insertCatalog.reset();
        // The null sixth parameter leaves the catalog without an owner. The family loop further
        // down reuses this statement and binds a user id there instead.
        insertCatalog.bind(1, kLibraryCategory)
            .bind(2, catalog.subCategory)
            .bind(3, catalog.description)
            .bind(4, catalog.subCategoryDescription)
            .bind(5, catalog.iconType)
            .bindNull(6);
        insertCatalog.run();
        // Taken before the documents go in, since their inserts move the last inserted id and
        // later documents would otherwise point to the wrong catalog.
        const std::int64_t catalogId = db.lastInsertId();
        // Restarts for each catalog, so positions are unique only within one: doc-101, doc-102 and
        // doc-103 get 0, 1 and 2, and doc-104 in the next catalog gets 0 again.
        int position = 0;
        for (const DemoDocument& document : catalog.documents) {
            // The statement has just been stepped, and SQLite refuses new bindings until it is
            // reset.
            insertDocument.reset();
            insertDocument.bind(1, document.id)
                .bind(2, catalogId)
                .bind(3, position++)
                .bind(4, document.name)
                .bind(5, document.edad)
                .bind(6, document.description)
                .bind(7, document.contentUrl)
                .bind(8, document.iconType)
                .bind(9, document.tag);
            insertDocument.run();
        }
    }
    // These catalogs get no rows in content_documents. What a family keeps is found through
    // content_favorites by its user id, so a family without favourites still has its catalog.
    for (const auto& [email, userId] : familyIds) {
        insertCatalog.reset();
        insertCatalog.bind(1, kLibraryCategory)
            .bind(2, kFavoritesSubcategory)
            .bind(3, "Mis favoritos")
            .bind(4, "Favoritos")
            .bind(5, "favorite/list")
            .bind(6, userId);
        insertCatalog.run();
    }
    // Without this family the library is seeded all the same, just with no favourite in it.
    if (const auto gomez = familyIds.find("familia.gomez@jardin.demo"); gomez != familyIds.end()) {
        auto favorite = db.prepare(
            "INSERT INTO content_favorites (user_id, document_id, position) VALUES (?1, ?2, 0)");
        // The id must match a document inserted above, here the story "El conejo que quería
        // volar". Renaming it in demoCatalogs() means changing it here as well.
        favorite.bind(1, gomez->second).bind(2, "doc-201");
        favorite.run();
    }
}

}  // namespace jardin::server
