#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Envelope.h"

namespace httplib {
struct Request;
}

namespace jardin::server {

class Database;

// Conversations between a family and one member of staff, and their messages. A message's `seen`
// tells whether its receiver has read it; a deleted message keeps its place without its text or
// file.
void createConversationSchema(Database& db);

struct ConversationRecord {
    std::int64_t id = 0;
    std::int64_t familyId = 0;
    std::int64_t staffId = 0;
    std::string title;
    std::int64_t createdAt = 0;  // Unix seconds
};

// The conversation when `userId` takes part in it (as its family or its member of staff).
std::optional<ConversationRecord> findConversationFor(Database& db, std::int64_t conversationId,
                                                      std::int64_t userId);

std::int64_t addConversation(Database& db, std::int64_t familyId, std::int64_t staffId,
                             const std::string& title, std::int64_t createdAt);

// A staff conversation sent to several families is a group of conversations, one per family,
// named by its first conversation's id; a conversation in no group is a group of its own. A
// default conversation is a family's standing conversation with a member of staff.
void addToGroup(Database& db, std::int64_t conversationId, std::int64_t groupId, bool isDefault);
// One receiver group the staff conversation `groupId` was addressed to, in order.
void addGroupReceiver(Database& db, std::int64_t groupId, const std::string& type,
                      std::int64_t receiverId, const std::string& name);
// Adds a message; `attachedName` is a media name ("" for none). Returns its id.
std::int64_t addMessage(Database& db, std::int64_t conversationId, std::int64_t senderId,
                        const std::string& text, std::int64_t sentAt, bool seen,
                        const std::string& attachedName = {}, const std::string& contentType = {});

// The conversation's messages as the client reads them, newest first, as seen by `viewerId`
// (the viewer's own messages count as read).
Json messagesJson(Database& db, const std::string& mediaBase, std::int64_t conversationId,
                  std::int64_t viewerId);
// One message record; null when there is no such message.
Json messageJson(Database& db, const std::string& mediaBase, std::int64_t messageId,
                 std::int64_t viewerId);

// "Name Surname" of a user; empty for an unknown one.
std::string userDisplayName(Database& db, std::int64_t userId);

// A decimal number without sign, or nothing.
std::optional<std::int64_t> parseCount(const std::string& text);
// Ticks (100-nanosecond intervals since 1 January of year 1, local wall-clock time) as Unix
// seconds; nothing before 1970.
std::optional<std::int64_t> unixSecondsOfLocalTicks(std::int64_t ticks);

// "2024-03-05T09:05:00" in the server's local time.
std::string localDateText(std::int64_t unixSeconds);
std::int64_t unixNow();

}  // namespace jardin::server
