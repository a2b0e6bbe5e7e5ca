#include "SeedCalendar.h"

#include <cstdio>
#include <ctime>

#include "Database.h"

namespace jardin::server {

void createCalendarSchema(Database& db) {
    db.execScript(R"sql(
CREATE TABLE IF NOT EXISTS calendar_events (
    id              INTEGER PRIMARY KEY,
    kindergarten_id INTEGER NOT NULL REFERENCES kindergartens(id),
    course_id       INTEGER REFERENCES courses(id),
    title           TEXT NOT NULL,
    description     TEXT NOT NULL DEFAULT '',
    event_at        TEXT NOT NULL,
    author_id       INTEGER REFERENCES users(id)
);
CREATE INDEX IF NOT EXISTS calendar_events_by_date ON calendar_events (kindergarten_id, event_at);
CREATE INDEX IF NOT EXISTS calendar_events_by_author ON calendar_events (author_id, event_at, id);
CREATE TABLE IF NOT EXISTS calendar_event_receivers (
    event_id INTEGER NOT NULL REFERENCES calendar_events(id) ON DELETE CASCADE,
    user_id  INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    PRIMARY KEY (event_id, user_id)
);
CREATE INDEX IF NOT EXISTS calendar_event_receivers_by_user ON calendar_event_receivers (user_id);
)sql");
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Only the hour and minute fields reach event_at; a time mentioned in a description
// is plain text.
const std::vector<DemoEvent>& demoEvents() {
    static const std::vector<DemoEvent> events = {
        {-1, 6, 0, 0, "", "Día de la familia",
         "Celebramos el día de la familia con juegos en el patio. ¡Los esperamos!"},
        {-1, 14, 10, 30, "Sala Amarilla", "Visita al museo",
         "Salida pedagógica al Museo de Historia Natural. Enviar la autorización firmada."},
        {-1, 22, 0, 0, "Sala Verde", "Taller de cocina",
         "Preparamos galletas de avena. Cada niño trae su delantal."},
        {0, 3, 0, 0, "", "Reunión de apoderados",
         "Primera reunión del mes en la sala multiuso, a las 18:30."},
        {0, 9, 9, 0, "Sala Amarilla", "Control de salud",
         "La enfermera del CESFAM visita la sala para el control de talla y peso."},
        {0, 9, 15, 30, "Sala Amarilla", "Entrega de libretas",
         "Las educadoras entregan las libretas de comunicaciones a la salida."},
        {0, 17, 0, 0, "Sala Verde", "Día del disfraz",
         "Los niños pueden venir disfrazados de su personaje favorito."},
        {0, 24, 11, 0, "", "Fiesta de cumpleaños del mes",
         "Celebramos a los niños que están de cumpleaños este mes con una once compartida."},
        {1, 2, 0, 0, "", "Semana de la lectura",
         "Durante toda la semana leeremos cuentos con las familias invitadas."},
        {1, 12, 10, 0, "Sala Verde", "Paseo a la granja",
         "Visitamos la granja educativa. Salida a las 10:00 desde el jardín."},
        {1, 20, 0, 0, "Sala Amarilla", "Muestra de arte",
         "Exposición de los trabajos de la Sala Amarilla en el hall del jardín."},
    };
    return events;
}

void seedCalendar(Database& db, std::int64_t kindergartenId,
                  const std::map<std::string, std::int64_t>& courseIds, std::int64_t now) {
    createCalendarSchema(db);
    const auto time = static_cast<std::time_t>(now);
    std::tm today{};
    // Uses the time zone of the process, so near the turn of a month the zone decides which month
    // counts as the current one.
    localtime_r(&time, &today);
    auto insert = db.prepare(
        "INSERT INTO calendar_events (kindergarten_id, course_id, title, description, event_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5)");
    for (const DemoEvent& event : demoEvents()) {
        // Counts months from January 1900 so that an offset can cross a year boundary. In January
        // 2025 with offset -1 this is 125 * 12 + 0 - 1 = 1499; then 1499 / 12 = 124 gives the year
        // 2024, and 1499 % 12 + 1 gives month 12.
        const int monthIndex = today.tm_year * 12 + today.tm_mon + event.monthOffset;
        const int year = 1900 + monthIndex / 12;
        const int month = monthIndex % 12 + 1;
        // With a four-digit year the text takes 19 characters and its terminator, for example
        // 2024-12-06T00:00:00.
        char when[32];
        std::snprintf(when, sizeof when, "%04d-%02d-%02dT%02d:%02d:00", year, month, event.day,
                      event.hour, event.minute);
        insert.reset();
        insert.bind(1, kindergartenId);
        // The empty course name of a kindergarten-wide event is expected to miss in the map and so
        // becomes a null course_id. A misspelled name would end up the same way.
        if (const auto course = courseIds.find(event.course); course != courseIds.end()) {
            insert.bind(2, course->second);
        } else {
            insert.bindNull(2);
        }
        insert.bind(3, event.title).bind(4, event.description).bind(5, std::string(when));
        insert.run();
    }
    // A course's events are its teacher's; the kindergarten's are its director's.
    auto authors = db.prepare(R"sql(
UPDATE calendar_events SET author_id = COALESCE(
    (SELECT teacher_id FROM courses WHERE courses.id = calendar_events.course_id),
    (SELECT id FROM users WHERE kindergarten_id = ?1 AND role = 'admin' ORDER BY id LIMIT 1))
WHERE kindergarten_id = ?1 AND author_id IS NULL)sql");
    // The teacher lookup gives null both for an event without a course and for a course without a
    // teacher; either way the admin with the lowest id becomes the author. Without an admin the
    // author stays null. Rows that already have an author are not touched.
    authors.bind(1, kindergartenId);
    authors.run();
}

}  // namespace jardin::server
