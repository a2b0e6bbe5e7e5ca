#pragma once

#include <cstdint>

namespace jardin::server {

class Database;

// Conversations of the demo families with the staff, newest last message first:
// familia.gomez has an unread one with its teacher (first in the list), one with a picture and
// one with the PDF circular, and a read one with the director; familia.perez has an unread and a
// read one. Each member of staff also has default conversations (a family's standing one: the
// untitled ones, and one with familia.rojas.verde or familia.rojas) and a conversation sent to the
// families of Sala Amarilla and Sala Verde at once (maestra.ana: "Salida al museo",
// director.luis: "Vacaciones de invierno", each to familia.rojas and familia.rojas.verde), with
// an unread answer; familia.gomez and familia.perez are in none of them. Needs the seeded users and
// courses; dates go back from `now` (Unix seconds).
void seedConversations(Database& db, std::int64_t now);
// Adds `copies` more of every demo conversation but the default ones (a family has one default
// conversation with each member of staff), each copy a day older than the one before.
void seedConversationCopies(Database& db, std::int64_t now, int copies);

// `messages` more in the conversation `conversationId`, from its family and its staff in turn,
// a minute apart and all seen: a long thread.
void seedThreadMessages(Database& db, std::int64_t conversationId, int messages, std::int64_t now);

}  // namespace jardin::server
