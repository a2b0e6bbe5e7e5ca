#pragma once

#include <cstdint>
#include <string>

namespace jardin::server {

class Database;

// The news of a user that they have not looked at yet: one row per new post, message or event.
// `type` is "Posts", "Messages" or "Events".
void createNotificationSchema(Database& db);

void addNotification(Database& db, std::int64_t userId, const std::string& type,
                     const std::string& title);

// Unseen news for the demo families: familia.gomez has 3 messages, 2 posts and 1 event,
// familia.perez 1 post. Needs the seeded users.
void seedNotifications(Database& db);

}  // namespace jardin::server
