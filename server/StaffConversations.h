#pragma once

#include <cstdint>
#include <string>

#include "Envelope.h"

namespace jardin::server {

class Database;

// The conversations a member of staff takes part in, one record per group (see addToGroup), the
// group with the newest message first. A record's id is the group's id; `isDefault` marks a
// family's standing conversation; `initialMessage` is the group's first message, its
// receiverId/receiverName naming the family of the group's first conversation (the receiving
// user); `lastMessage` the newest message of the group as the member of staff sees it;
// `newMessage` whether a family's message in the group is unread. Needs the caller's lock.
Json staffConversationList(Database& db, const std::string& mediaBase, std::int64_t staffId);

// The details of the group that conversation `conversationId` belongs to, when the member of
// staff takes part in it: {id, messages, recievers, usersRecievers, creationDate}, one user per
// family with that family's own conversation and whether the family read every message of the
// staff in it. Null otherwise. Needs the caller's lock.
Json staffConversationDetails(Database& db, const std::string& mediaBase, std::int64_t staffId,
                              std::int64_t conversationId);

}  // namespace jardin::server
