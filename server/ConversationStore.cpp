#include "ConversationStore.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <ctime>

#include "Accounts.h"
#include "Database.h"
#include "Media.h"

namespace jardin::server {

namespace {

std::string displayName(Database& db, std::int64_t userId) {
    const auto user = findUserById(db, userId);
    return user ? user->name + " " + user->surname : std::string();
}

// rowJson reads these by position, for example 6 for the deleted flag and 8 and 9 for the family
// and the staff member. A query using the list must name its tables m and c.
constexpr const char* kMessageColumns =
    "m.id, m.sender_id, m.text, m.sent_at, m.attached_name, m.content_type, m.deleted, m.seen, "
    "c.family_id, c.staff_id";

Json rowJson(Database& db, const std::string& mediaBase, const Statement& row,
             std::int64_t viewerId) {
    const std::int64_t senderId = row.columnInt(1);
    // The receiver is not stored; it is the participant who did not send. Between family 7 and
    // staff member 12, a message from 7 goes to 12 and one from 12 goes to 7.
    const std::int64_t receiverId =
        senderId == row.columnInt(8) ? row.columnInt(9) : row.columnInt(8);
    const bool deleted = row.columnInt(6) != 0;
    // Emptying the name here also empties attachedURL and contentType below, although the row
    // still holds both.
    const std::string attached = deleted ? std::string() : row.columnText(4);
    Json message = Json::object();
    message["senderId"] = senderId;
    message["seen"] = senderId == viewerId || row.columnInt(7) != 0;
    message["text"] = deleted ? std::string() : row.columnText(2);
    message["date"] = localDateText(row.columnInt(3));
    message["attachedURL"] = attached.empty() ? std::string() : mediaBase + attached;
    // Each name costs a query of its own, run while the message statement still stands on its row,
    // so a long conversation takes two more queries per message.
    message["senderName"] = displayName(db, senderId);
    message["receiverId"] = receiverId;
    message["receiverName"] = displayName(db, receiverId);
    message["messageId"] = row.columnInt(0);
    message["isDeleted"] = deleted;
    message["contentType"] = attached.empty() ? std::string() : row.columnText(5);
    return message;
}

}  // namespace

void createConversationSchema(Database& db) {
    db.execScript(
        "CREATE TABLE IF NOT EXISTS conversations ("
        "  id INTEGER PRIMARY KEY,"
        "  family_id INTEGER NOT NULL REFERENCES users(id),"
        "  staff_id INTEGER NOT NULL REFERENCES users(id),"
        "  title TEXT NOT NULL DEFAULT '',"
        "  created_at INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS conversations_by_staff ON conversations (staff_id);"
        "CREATE INDEX IF NOT EXISTS conversations_by_family ON conversations (family_id);"
        "CREATE TABLE IF NOT EXISTS conversation_messages ("
        "  id INTEGER PRIMARY KEY,"
        "  conversation_id INTEGER NOT NULL REFERENCES conversations(id),"
        "  sender_id INTEGER NOT NULL REFERENCES users(id),"
        "  text TEXT NOT NULL,"
        "  sent_at INTEGER NOT NULL,"
        "  attached_name TEXT NOT NULL DEFAULT '',"
        "  content_type TEXT NOT NULL DEFAULT '',"
        "  seen INTEGER NOT NULL DEFAULT 0,"
        "  deleted INTEGER NOT NULL DEFAULT 0);"
        "CREATE INDEX IF NOT EXISTS conversation_messages_by_conversation"
        "  ON conversation_messages (conversation_id, sent_at);"
        "CREATE TABLE IF NOT EXISTS conversation_groups ("
        "  conversation_id INTEGER PRIMARY KEY REFERENCES conversations(id),"
        "  group_id INTEGER NOT NULL,"
        "  is_default INTEGER NOT NULL DEFAULT 0);"
        "CREATE INDEX IF NOT EXISTS conversation_groups_by_group ON conversation_groups (group_id);"
        "CREATE TABLE IF NOT EXISTS conversation_group_receivers ("
        "  group_id INTEGER NOT NULL,"
        "  type TEXT NOT NULL,"
        "  receiver_id INTEGER NOT NULL,"
        "  name TEXT NOT NULL);"
        "CREATE INDEX IF NOT EXISTS conversation_group_receivers_by_group"
        "  ON conversation_group_receivers (group_id);");
}

// An unknown id and a conversation between other people give the same empty result, so a caller
// cannot tell them apart.
std::optional<ConversationRecord> findConversationFor(Database& db, std::int64_t conversationId,
                                                      std::int64_t userId) {
    auto select = db.prepare(
        "SELECT id, family_id, staff_id, title, created_at FROM conversations "
        "WHERE id = ?1 AND (family_id = ?2 OR staff_id = ?2)");
    select.bind(1, conversationId).bind(2, userId);
    if (!select.step())
        return std::nullopt;
    return ConversationRecord{select.columnInt(0), select.columnInt(1), select.columnInt(2),
                              select.columnText(3), select.columnInt(4)};
}

std::int64_t addConversation(Database& db, std::int64_t familyId, std::int64_t staffId,
                             const std::string& title, std::int64_t createdAt) {
    auto insert = db.prepare(
        "INSERT INTO conversations (family_id, staff_id, title, created_at) "
        "VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, familyId).bind(2, staffId).bind(3, title).bind(4, createdAt);
    insert.run();
    // This is the last insert on the whole connection, so no other insert may come between run()
    // and this call. Threads sharing the database must hold its lock across both.
    return db.lastInsertId();
}

// The conversation is the primary key of this table, so a second call moves it to the new group
// instead of adding another membership.
void addToGroup(Database& db, std::int64_t conversationId, std::int64_t groupId, bool isDefault) {
    auto insert = db.prepare(
        "INSERT OR REPLACE INTO conversation_groups (conversation_id, group_id, is_default) "
        "VALUES (?1, ?2, ?3)");
    insert.bind(1, conversationId).bind(2, groupId).bind(3, isDefault ? 1 : 0);
    insert.run();
}

// The table has no key, so adding the same receiver twice gives two rows.
void addGroupReceiver(Database& db, std::int64_t groupId, const std::string& type,
                      std::int64_t receiverId, const std::string& name) {
    auto insert = db.prepare(
        "INSERT INTO conversation_group_receivers (group_id, type, receiver_id, name) "
        "VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, groupId).bind(2, type).bind(3, receiverId).bind(4, name);
    insert.run();
}

std::int64_t addMessage(Database& db, std::int64_t conversationId, std::int64_t senderId,
                        const std::string& text, std::int64_t sentAt, bool seen,
                        const std::string& attachedName, const std::string& contentType) {
    auto insert = db.prepare(
        "INSERT INTO conversation_messages (conversation_id, sender_id, text, sent_at, "
        "attached_name, content_type, seen) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.bind(1, conversationId)
        .bind(2, senderId)
        .bind(3, text)
        .bind(4, sentAt)
        .bind(5, attachedName)
        .bind(6, contentType)
        .bind(7, seen ? 1 : 0);
    insert.run();
    return db.lastInsertId();
}

// The viewer only decides the `seen` value; whether that user takes part in the conversation is a
// question for findConversationFor.
Json messagesJson(Database& db, const std::string& mediaBase, std::int64_t conversationId,
                  std::int64_t viewerId) {
    // Times have whole seconds, so the id puts messages of the same second in a fixed order, the
    // later insert first.
    auto select = db.prepare(std::string("SELECT ") + kMessageColumns +
                             " FROM conversation_messages m JOIN conversations c"
                             " ON c.id = m.conversation_id WHERE m.conversation_id = ?1"
                             " ORDER BY m.sent_at DESC, m.id DESC");
    select.bind(1, conversationId);
    Json messages = Json::array();
    while (select.step())
        messages.push_back(rowJson(db, mediaBase, select, viewerId));
    return messages;
}

Json messageJson(Database& db, const std::string& mediaBase, std::int64_t messageId,
                 std::int64_t viewerId) {
    auto select = db.prepare(std::string("SELECT ") + kMessageColumns +
                             " FROM conversation_messages m JOIN conversations c"
                             " ON c.id = m.conversation_id WHERE m.id = ?1");
    select.bind(1, messageId);
    return select.step() ? rowJson(db, mediaBase, select, viewerId) : Json();
}

std::string userDisplayName(Database& db, std::int64_t userId) {
    return displayName(db, userId);
}

std::optional<std::int64_t> parseCount(const std::string& text) {
    std::int64_t value = 0;
    // from_chars stops at the first character that does not fit, so the end must be compared too:
    // "12" gives 12, while "12a", "+5" and " 5" give nothing. A number too large for 64 bits comes
    // back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> unixSecondsOfLocalTicks(std::int64_t ticks) {
    constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000;
    constexpr std::int64_t kTicksPerSecond = 10000000;
    if (ticks < kTicksAtUnixEpoch)
        return std::nullopt;
    // The division drops fractions of a second: 15000000 ticks past the epoch become 1.
    const auto wallClock = static_cast<std::time_t>((ticks - kTicksAtUnixEpoch) / kTicksPerSecond);
    std::tm fields{};
    // The value is a local clock reading, so gmtime_r only splits it into fields, without shifting
    // it, and mktime then reads those fields as local time. 3600 seconds past the epoch split into
    // 01:00 on 1 January 1970, for which a server one hour ahead of UTC returns 0.
    gmtime_r(&wallClock, &fields);
    // A negative value leaves it to mktime to find out whether daylight saving time applies on
    // that date.
    fields.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&fields));
}

std::string localDateText(std::int64_t unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm fields{};
    localtime_r(&time, &fields);
    char text[32];
    // A four-digit year gives 19 characters and the terminator, well within the buffer. The text
    // has no zone offset, so its reader must know the server's zone.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &fields);
    return text;
}

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace jardin::server
