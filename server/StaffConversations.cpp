#include "StaffConversations.h"

#include "ConversationStore.h"
#include "Database.h"

namespace jardin::server {

namespace {

// The group of a conversation: its group's id, or its own when it is in none.
constexpr const char* kGroupOf = "COALESCE(g.group_id, c.id)";

// The conversations of the group ?1, found through the group index (a condition on kGroupOf
// would read every conversation of the staff member for each group): those in the group, or ?1
// alone when it is in none.
constexpr const char* kMembersOfGroup =
    "(SELECT conversation_id FROM conversation_groups WHERE group_id = ?1"
    " UNION ALL SELECT ?1 WHERE NOT EXISTS"
    " (SELECT 1 FROM conversation_groups WHERE conversation_id = ?1))";

// The list passes a group id here, so the message comes from the conversation that bears the
// group's id, not from its other members. Messages with equal sent_at are settled by the lower id;
// 0 means there is no message.
std::int64_t firstMessageOf(Database& db, std::int64_t conversationId) {
    auto select = db.prepare(
        "SELECT id FROM conversation_messages WHERE conversation_id = ?1 "
        "ORDER BY sent_at ASC, id ASC LIMIT 1");
    select.bind(1, conversationId);
    return select.step() ? select.columnInt(0) : 0;
}

std::int64_t lastMessageOfGroup(Database& db, std::int64_t groupId, std::int64_t staffId) {
    auto select = db.prepare(std::string("SELECT m.id FROM conversation_messages m "
                                         "JOIN conversations c ON c.id = m.conversation_id "
                                         "WHERE c.staff_id = ?2 AND c.id IN ") +
                             kMembersOfGroup + " ORDER BY m.sent_at DESC, m.id DESC LIMIT 1");
    select.bind(1, groupId).bind(2, staffId);
    return select.step() ? select.columnInt(0) : 0;
}

// A group without stored receivers gives an empty array, not null.
Json groupReceivers(Database& db, std::int64_t groupId) {
    auto select = db.prepare(
        "SELECT type, receiver_id, name FROM conversation_group_receivers WHERE group_id = ?1 "
        "ORDER BY rowid");
    select.bind(1, groupId);
    Json receivers = Json::array();
    while (select.step())
        receivers.push_back(Json{{"type", select.columnText(0)},
                                 {"id", select.columnInt(1)},
                                 {"name", select.columnText(2)}});
    return receivers;
}

}  // namespace

// The inner join on messages leaves out groups in which nothing has been written. The SUM counts
// unseen messages whose sender is not the member of staff, and gid settles the order of groups
// with the same newest time.
Json staffConversationList(Database& db, const std::string& mediaBase, std::int64_t staffId) {
    createConversationSchema(db);
    auto groups = db.prepare(
        std::string("SELECT ") + kGroupOf +
        " AS gid, MAX(COALESCE(g.is_default, 0)), MAX(m.sent_at) AS last_at,"
        " SUM(CASE WHEN m.sender_id <> ?1 AND m.seen = 0 THEN 1 ELSE 0 END) "
        "FROM conversations c LEFT JOIN conversation_groups g ON g.conversation_id = c.id "
        "JOIN conversation_messages m ON m.conversation_id = c.id "
        "WHERE c.staff_id = ?1 GROUP BY gid ORDER BY last_at DESC, gid DESC");
    groups.bind(1, staffId);
    Json conversations = Json::array();
    while (groups.step()) {
        const std::int64_t groupId = groups.columnInt(0);
        // A group without a lead conversation for this member of staff is skipped, since its
        // title, date and receiver all come from the lead.
        const auto lead = findConversationFor(db, groupId, staffId);
        if (!lead)
            continue;
        const bool unread = groups.columnInt(3) > 0;
        Json initial = messageJson(db, mediaBase, firstMessageOf(db, groupId), staffId);
        // The receiver fields go only into a rendered message; any other result is passed on
        // unchanged.
        if (initial.is_object()) {
            initial["receiverId"] = lead->familyId;
            initial["receiverName"] = userDisplayName(db, lead->familyId);
        }
        Json conversation = Json::object();
        conversation["creationDate"] = localDateText(lead->createdAt);
        conversation["id"] = groupId;
        conversation["initialMessage"] = std::move(initial);
        conversation["isDefault"] = groups.columnInt(1) != 0;
        conversation["newMessage"] = unread;
        conversation["lastMessage"] =
            messageJson(db, mediaBase, lastMessageOfGroup(db, groupId, staffId), staffId);
        conversation["senderImageURL"] = "";
        conversation["seen"] = !unread;
        conversation["title"] = lead->title;
        conversations.push_back(std::move(conversation));
    }
    return conversations;
}

Json staffConversationDetails(Database& db, const std::string& mediaBase, std::int64_t staffId,
                              std::int64_t conversationId) {
    createConversationSchema(db);
    auto groupOf = db.prepare(std::string("SELECT ") + kGroupOf +
                              " FROM conversations c LEFT JOIN conversation_groups g"
                              " ON g.conversation_id = c.id WHERE c.id = ?1 AND c.staff_id = ?2");
    groupOf.bind(1, conversationId).bind(2, staffId);
    if (!groupOf.step())
        return Json();
    const std::int64_t groupId = groupOf.columnInt(0);
    const auto lead = findConversationFor(db, groupId, staffId);
    if (!lead)
        return Json();

    auto members = db.prepare(
        std::string("SELECT c.id, c.family_id, "
                    "  (SELECT COUNT(*) FROM conversation_messages m WHERE m.conversation_id = c.id"
                    "   AND m.sender_id = ?2 AND m.seen = 0) "
                    "FROM conversations c WHERE c.staff_id = ?2 AND c.id IN ") +
        kMembersOfGroup + " ORDER BY c.id");
    members.bind(1, groupId).bind(2, staffId);
    Json users = Json::array();
    while (members.step())
        users.push_back(Json{{"userName", userDisplayName(db, members.columnInt(1))},
                             {"userID", members.columnInt(1)},
                             {"conversationId", members.columnInt(0)},
                             {"seen", members.columnInt(2) == 0}});

    Json details = Json::object();
    details["id"] = groupId;
    details["messages"] = messagesJson(db, mediaBase, groupId, staffId);
    details["recievers"] = groupReceivers(db, groupId);
    details["usersRecievers"] = std::move(users);
    details["creationDate"] = localDateText(lead->createdAt);
    return details;
}

}  // namespace jardin::server
