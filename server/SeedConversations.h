#pragma once

#include <cstdint>

namespace jardin::server {

class Database;

// Conversations of the demo families with the staff, newest last message first:
// familia.gomez has an unread one with its teacher (first in the list), one with a picture and
// one with the PDF circular, and a read one with the director; familia.perez has an unread and a
// read one. Needs the seeded users; dates go back from `now` (Unix seconds).
void seedConversations(Database& db, std::int64_t now);

}  // namespace jardin::server
