/*
 * Keeps a per-user list of news with a flag for whether it was seen. seedNotifications() creates
 * the table first, then resolves each e-mail to a user and passes the row to addNotification().
 */
#include "SeedNotifications.h"

#include "Accounts.h"
#include "Database.h"

namespace jardin::server {

// The index starts with the user and then the flag, which suits looking up or counting one user's
// unseen rows.
void createNotificationSchema(Database& db) {
    db.execScript(R"sql(
CREATE TABLE IF NOT EXISTS notification_news (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  type TEXT NOT NULL,
  title TEXT NOT NULL,
  seen INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS notification_news_user ON notification_news (user_id, seen);
)sql");
}

// The seen column is left to its default of 0, so new rows start unseen. The table must exist
// already, and userId must be that of a stored user.
void addNotification(Database& db, std::int64_t userId, const std::string& type,
                     const std::string& title) {
    auto insert =
        db.prepare("INSERT INTO notification_news (user_id, type, title) VALUES (?1, ?2, ?3)");
    insert.bind(1, userId).bind(2, type).bind(3, title);
    insert.run();
}

void seedNotifications(Database& db) {
    createNotificationSchema(db);
    struct News {
        const char* email;
        const char* type;
        const char* title;
    };
    const News news[] = {
        {"familia.gomez@jardin.demo", "Messages", "Reunión de apoderados"},
        {"familia.gomez@jardin.demo", "Messages", "Autorización de salida"},
        {"familia.gomez@jardin.demo", "Messages", "Materiales para el jueves"},
        {"familia.gomez@jardin.demo", "Posts", "Hoy en la Sala Verde"},
        {"familia.gomez@jardin.demo", "Posts", "Acto de bienvenida"},
        {"familia.gomez@jardin.demo", "Events", "Paseo al parque"},
        {"familia.perez@jardin.demo", "Posts", "Acto de bienvenida"},
    };
    // News for an e-mail without an account is skipped, since the row needs a user id.
    for (const auto& item : news)
        if (const auto user = findUserByEmail(db, item.email))
            addNotification(db, user->id, item.type, item.title);
}

}  // namespace jardin::server
