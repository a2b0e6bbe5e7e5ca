#include "SeedPosts.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "Accounts.h"
#include "Database.h"
#include "Media.h"

namespace jardin::server {

namespace {

constexpr const char* kJpeg = "image/jpeg";
constexpr const char* kVideo = "video/x-msvideo";
constexpr const char* kPdf = "application/pdf";

// The picture's file and its thumbnail come from the same number, so the two cannot drift apart.
// Without a description the stored text is empty.
DemoPostMedium picture(int number, const std::string& description = {}) {
    return {pictureName(number), pictureThumbnailName(number), kJpeg, description};
}

DemoPostMedium clip(const std::string& description) {
    return {kClipName, kClipThumbnailName, kVideo, description};
}

// Gives 0 when no account has the e-mail. Callers get no other sign of it, so the users have to be
// seeded first.
std::int64_t userId(Database& db, const std::string& email) {
    const auto user = findUserByEmail(db, email);
    return user ? user->id : 0;
}

// Looks at the name alone, not at the kindergarten. If two courses shared a name, the query would
// not fix which one is returned.
std::optional<std::int64_t> courseId(Database& db, const std::string& name) {
    auto statement = db.prepare("SELECT id FROM courses WHERE name = ?1");
    statement.bind(1, name);
    if (!statement.step())
        return std::nullopt;
    return statement.columnInt(0);
}

// The demo wall, newest first. Posts 3 and 4 share their date to the second.
// The local date-time text `days` days earlier.
std::string daysBefore(const std::string& date, int days) {
    std::tm fields{};
    if (!strptime(date.c_str(), "%Y-%m-%dT%H:%M:%S", &fields))
        return date;
    fields.tm_mday -= days;
    const std::time_t earlier = timegm(&fields);
    gmtime_r(&earlier, &fields);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &fields);
    return text;
}

// The demo wall, newest first. Posts 3 and 4 share their date to the second.
std::vector<DemoPost> demoPosts(Database& db) {
    const std::int64_t ana = userId(db, "maestra.ana@jardin.demo");
    const std::int64_t luis = userId(db, "director.luis@jardin.demo");
    const std::int64_t gomez = userId(db, "familia.gomez@jardin.demo");
    const std::int64_t perez = userId(db, "familia.perez@jardin.demo");
    // The receiver id is 0 here because the type already covers everyone; course and parent
    // receivers carry the id of their course or user.
    const DemoPostReceiver all{"kindergarten", 0, "Jardín Los Aromos"};
    // A missing course falls back to id 0, since the receiver_id column does not accept null.
    const DemoPostReceiver verde{"course", courseId(db, "Sala Verde").value_or(0), "Sala Verde"};
    const DemoPostReceiver amarilla{"course", courseId(db, "Sala Amarilla").value_or(0),
                                    "Sala Amarilla"};
    const DemoPostReceiver gomezFamily{"parent", gomez, "Familia Gómez"};
    const DemoPostReceiver perezFamily{"parent", perez, "Familia Pérez"};

    // The entries need not be in date order, as seedPosts() sorts them: the last one, of 2 March,
    // ends up third. What does matter is the order of entries with equal dates, where the one
    // listed first is shown as the newer.
    return {
        {ana,
         "Hoy en la Sala Verde",
         "¡Qué lindo día tuvimos! Pintamos con témperas, cantamos y jugamos en el patio.",
         "2024-03-04T16:30:00",
         {picture(1, "Pintando con témperas"), picture(2, "En el patio"), picture(3, "La ronda")},
         {verde}},
        {luis,
         "Acto de bienvenida",
         "Les compartimos el video del acto de bienvenida al año escolar.",
         "2024-03-04T10:15:00",
         {clip("Acto de bienvenida")},
         {all}},
        {luis,
         "Reunión de apoderados",
         "Recordatorio: el jueves 7 de marzo a las 18:30 tendremos la primera reunión de "
         "apoderados del año. ¡Los esperamos!",
         "2024-03-01T12:00:00",
         {},
         {all}},
        {ana,
         "Huerto de la Sala Amarilla",
         "Sembramos porotos en vasitos. Cada niño se llevará el suyo a casa el viernes.",
         "2024-03-01T12:00:00",
         {picture(4, "Nuestro huerto")},
         {amarilla}},
        {luis,
         "Circular de marzo",
         "Adjuntamos la circular de marzo con el calendario de actividades y los materiales.",
         "2024-02-29T09:30:00",
         {{kCircularName, "", kPdf, "Circular de marzo"}},
         {all}},
        {ana,
         "Mateo y su dibujo",
         "Mateo quiso dedicarles este dibujo que hizo hoy en la mañana.",
         "2024-02-28T15:45:00",
         {picture(5, "El dibujo de Mateo")},
         {gomezFamily}},
        {ana,
         "Paseo a la plaza",
         "Salimos de paseo a la plaza del barrio. Observamos los árboles y recogimos hojas.",
         "2024-02-27T11:00:00",
         {picture(6), picture(7), picture(8), picture(9)},
         {verde}},
        {luis,
         "Horario de verano",
         "Durante la primera semana de marzo la jornada termina a las 13:00.",
         "2024-02-26T08:00:00",
         {},
         {all}},
        {ana,
         "Cuentacuentos",
         "Hoy nos visitó una cuentacuentos y escuchamos historias de animales del bosque.",
         "2024-02-23T12:20:00",
         {picture(10, "Cuentacuentos")},
         {amarilla}},
        {ana,
         "Taller de música",
         "En el taller de música probamos instrumentos de percusión.",
         "2024-02-22T10:40:00",
         {clip("Taller de música"), picture(11, "Los tambores")},
         {verde}},
        {luis,
         "Colación saludable",
         "Les recordamos enviar una colación saludable: fruta, lácteos o cereales.",
         "2024-02-21T09:00:00",
         {},
         {all}},
        {ana,
         "Juegos de agua",
         "Con el calor jugamos con agua en el patio. Por favor, envíen ropa de cambio.",
         "2024-02-20T15:10:00",
         {picture(12), picture(13)},
         {all}},
        {ana,
         "Rincón de lectura",
         "Inauguramos el rincón de lectura de la sala. ¡Se aceptan donaciones de libros!",
         "2024-02-19T11:30:00",
         {picture(14, "Rincón de lectura")},
         {verde}},
        {luis,
         "Bienvenidos",
         "Bienvenidos a un nuevo año en el Jardín Los Aromos. Por este muro les iremos contando "
         "lo que pasa cada día.",
         "2024-02-16T09:00:00",
         {},
         {all}},
        {ana,
         "Entrevista personal",
         "Les proponemos agendar una entrevista personal durante marzo.",
         "2024-03-02T10:00:00",
         {},
         {perezFamily}},
    };
}

}  // namespace

void createPostSchema(Database& db) {
    db.execScript(R"sql(
CREATE TABLE IF NOT EXISTS posts (
    id          INTEGER PRIMARY KEY,
    sender_id   INTEGER NOT NULL REFERENCES users(id),
    title       TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    date        TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS posts_by_date ON posts (date DESC, id DESC);
CREATE INDEX IF NOT EXISTS posts_by_sender ON posts (sender_id, date DESC, id DESC);

CREATE TABLE IF NOT EXISTS post_media (
    post_id      INTEGER NOT NULL REFERENCES posts(id) ON DELETE CASCADE,
    position     INTEGER NOT NULL,
    name         TEXT NOT NULL,
    thumbnail    TEXT NOT NULL DEFAULT '',
    content_type TEXT NOT NULL,
    description  TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (post_id, position)
);

CREATE TABLE IF NOT EXISTS post_receivers (
    post_id     INTEGER NOT NULL REFERENCES posts(id) ON DELETE CASCADE,
    type        TEXT NOT NULL,
    receiver_id INTEGER NOT NULL,
    name        TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS post_receivers_by_post ON post_receivers (post_id);
)sql");
}

std::int64_t insertPost(Database& db, const DemoPost& post) {
    // Held until the function returns, so that the post, the id read back and the dependent rows
    // are handled under one lock. It is no transaction: without one from the caller, a failure
    // midway can leave a post with part of its media.
    const auto lock = db.lock();
    auto insert = db.prepare(
        "INSERT INTO posts (sender_id, title, description, date) VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, post.senderId).bind(2, post.title).bind(3, post.description).bind(4, post.date);
    insert.run();
    // Taken before the media and receivers go in, because those inserts can change the last insert
    // id.
    const std::int64_t postId = db.lastInsertId();

    auto medium = db.prepare(
        "INSERT INTO post_media (post_id, position, name, thumbnail, content_type, description) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    // The index becomes the position, counted from 0, which keeps the order of the media: three
    // pictures get 0, 1 and 2. A post without media simply adds no rows.
    for (std::size_t i = 0; i < post.media.size(); ++i) {
        const auto& m = post.media[i];
        // The prepared statement is reused, so it is reset before new values are bound for the
        // next row.
        medium.reset();
        medium.bind(1, postId)
            .bind(2, static_cast<std::int64_t>(i))
            .bind(3, m.name)
            .bind(4, m.thumbnail)
            .bind(5, m.contentType)
            .bind(6, m.description);
        medium.run();
    }

    auto receiver = db.prepare(
        "INSERT INTO post_receivers (post_id, type, receiver_id, name) VALUES (?1, ?2, ?3, ?4)");
    for (const auto& r : post.receivers) {
        receiver.reset();
        receiver.bind(1, postId).bind(2, r.type).bind(3, r.id).bind(4, r.name);
        receiver.run();
    }
    return postId;
}

void seedPosts(Database& db) {
    createPostSchema(db);
    {
        // The inner block ends the life of the counting statement before the inserts begin. Any
        // stored post counts as already seeded, not just a demo one, so a partly filled wall would
        // not be completed by a later run.
        auto count = db.prepare("SELECT COUNT(*) FROM posts");
        if (count.step() && count.columnInt(0) > 0)
            return;
    }
    // Oldest first, so that of two posts with the same date the newer one has the higher id.
    auto posts = demoPosts(db);
    // Sorts newest first. The sort must be stable: "Reunión de apoderados" and "Huerto de la Sala
    // Amarilla" have the same date and have to keep their listed order.
    std::stable_sort(posts.begin(), posts.end(),
                     [](const DemoPost& a, const DemoPost& b) { return a.date > b.date; });
    // Walks the sorted list backwards so that newer posts get higher ids. On an empty table
    // "Bienvenidos" gets id 1, "Huerto de la Sala Amarilla" 11, "Reunión de apoderados" 12 and
    // "Hoy en la Sala Verde" 15. Ordering by date and then id, both descending, thus gives back
    // the listed order of the tied pair.
    for (auto it = posts.rbegin(); it != posts.rend(); ++it)
        insertPost(db, *it);
}

void seedPostCopies(Database& db, int copies) {
    const auto posts = demoPosts(db);
    for (int copy = 1; copy <= copies; ++copy) {
        for (DemoPost post : posts) {
            post.date = daysBefore(post.date, copy);
            insertPost(db, post);
        }
    }
}

}  // namespace jardin::server
