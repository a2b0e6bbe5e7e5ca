// The staff histories and their deletions: what the signed-in staff member sent.
//
// getTeacherPost         GET    /api/teacher/posts, no parameters: the posts the caller sent,
//                        newest first. Data: {"posts":[PostData...]} (as the wall's answer).
// getSinglePostData      GET    /api/post/single?id=<post id>: one post of the caller's
//                        kindergarten. Data: {"posts":[PostData]}; an unknown id answers 404.
// getEventListManagement GET    /api/teacher/events, no parameters: the events the caller
//                        created, by date. Data: {"events":[CalendarEventData...]} (as calendar).
// getEventByID           GET    /api/event?id=<event id>: one event of the caller's
//                        kindergarten. Data: {"events":[CalendarEventData]}; unknown: 404.
// getMessageListManagement GET /api/teacher/conversations, no parameters: the caller's
//                        conversations, one record per conversation sent together to several
//                        families, and the families' default conversations (`isDefault`). Data:
//                        {"generalConversations":[Conversation...]} (the records of the
//                        conversation answer; `newMessage` tells unread ones; the initial
//                        message's receiverId/receiverName name the receiving family).
// getSingleConversationInfo GET /api/teacher/conversation?id=<conversation id>: one conversation
//                        the caller takes part in. Data: {"details":[ConversationDetails]} with
//                        its messages, receiver groups and receiving users (each with that
//                        family's own conversation id); another's or unknown id answers 404.
// deletePost             DELETE /api/post/delete?id=<post id>: removes a post the caller sent.
// deleteEvent            DELETE /api/event/delete?id=<event id>: removes an event the caller
//                        created.
// All are staff-only and take no body. A deletion of an item that does not exist or that another
// user authored answers 404 with an envelope error and changes nothing; done, the data is true.

#include <httplib.h>

#include <string>
#include <vector>

#include "../Database.h"
#include "../SeedCalendar.h"
#include "../SeedPosts.h"
#include "../StaffConversations.h"
#include "../Uploads.h"
#include "BuiltinOperations.h"
#include "Operation.h"
#include "PostRecord.h"

namespace jardin::server {

namespace {

constexpr const char* kPostsType = "PostDataServiceResponse";
constexpr const char* kEventsType = "CalendarServiceData";
constexpr const char* kFlagType = "Boolean";

OperationResult notFound(const std::string& dataType, const std::string& message) {
    OperationResult result = badRequest(dataType, message);
    result.status = 404;
    result.errors.front().id = 404;
    return result;
}

OperationResult teacherPosts(OperationContext& context) {
    const auto lock = context.db.lock();
    createPostSchema(context.db);
    auto select = context.db.prepare(std::string(kPostColumns) +
                                     "WHERE p.sender_id = ?1 ORDER BY p.date DESC, p.id DESC");
    select.bind(1, context.user->id);
    Json posts = Json::array();
    while (select.step())
        posts.push_back(postRecord(context, select));
    return dataResult(kPostsType, Json{{"posts", std::move(posts)}});
}

OperationResult singlePost(OperationContext& context) {
    const auto lock = context.db.lock();
    createPostSchema(context.db);
    auto select = context.db.prepare(std::string(kPostColumns) +
                                     "WHERE p.id = ?1 AND u.kindergarten_id = ?2");
    select.bind(1, context.args.number("id")).bind(2, context.user->kindergartenId);
    if (!select.step())
        return notFound(kPostsType, "Publicación no encontrada");
    return dataResult(kPostsType, Json{{"posts", Json::array({postRecord(context, select)})}});
}

constexpr const char* kEventColumns = R"sql(
SELECT e.id, e.title, e.description, e.event_at, c.id, c.name, k.id, k.name
FROM calendar_events e
JOIN kindergartens k ON k.id = e.kindergarten_id
LEFT JOIN courses c ON c.id = e.course_id
)sql";

Json eventRecord(Statement& row) {
    const bool toCourse = !row.columnIsNull(4);
    Json receiver =
        toCourse
            ? Json{{"type", "course"}, {"id", row.columnInt(4)}, {"name", row.columnText(5)}}
            : Json{{"type", "kindergarten"}, {"id", row.columnInt(6)}, {"name", row.columnText(7)}};
    return Json{{"title", row.columnText(1)},
                {"description", row.columnText(2)},
                {"eventDate", row.columnText(3)},
                {"id", row.columnInt(0)},
                {"recievers", Json::array({std::move(receiver)})}};
}

OperationResult teacherEvents(OperationContext& context) {
    const auto lock = context.db.lock();
    createCalendarSchema(context.db);
    auto select = context.db.prepare(std::string(kEventColumns) +
                                     "WHERE e.author_id = ?1 ORDER BY e.event_at, e.id");
    select.bind(1, context.user->id);
    Json events = Json::array();
    while (select.step())
        events.push_back(eventRecord(select));
    return dataResult(kEventsType, Json{{"events", std::move(events)}});
}

OperationResult singleEvent(OperationContext& context) {
    const auto lock = context.db.lock();
    createCalendarSchema(context.db);
    auto select = context.db.prepare(std::string(kEventColumns) +
                                     "WHERE e.id = ?1 AND e.kindergarten_id = ?2");
    select.bind(1, context.args.number("id")).bind(2, context.user->kindergartenId);
    if (!select.step())
        return notFound(kEventsType, "Evento no encontrado");
    return dataResult(kEventsType, Json{{"events", Json::array({eventRecord(select)})}});
}

OperationResult teacherConversations(OperationContext& context) {
    const auto lock = context.db.lock();
    return dataResult(
        "GeneralConversations",
        Json{{"generalConversations",
              staffConversationList(context.db, context.mediaBase, context.user->id)}});
}

OperationResult singleConversation(OperationContext& context) {
    constexpr const char* kDetailsType = "ConversationDetailsData";
    const auto lock = context.db.lock();
    Json details = staffConversationDetails(context.db, context.mediaBase, context.user->id,
                                            context.args.number("id"));
    if (details.is_null())
        return notFound(kDetailsType, "Conversación no encontrada");
    return dataResult(kDetailsType, Json{{"details", Json::array({std::move(details)})}});
}

// Runs `statements` (each with ?1 = the id) once the caller is found to be the author.
OperationResult deleteOwned(OperationContext& context, const char* ownerQuery,
                            std::initializer_list<const char*> statements,
                            const std::string& missing) {
    const std::int64_t id = context.args.number("id");
    const auto lock = context.db.lock();
    auto owner = context.db.prepare(ownerQuery);
    owner.bind(1, id).bind(2, context.user->id);
    if (!owner.step() || owner.columnInt(0) == 0)
        return notFound(kFlagType, missing);
    for (const char* sql : statements) {
        auto statement = context.db.prepare(sql);
        statement.bind(1, id);
        statement.run();
    }
    return dataResult(kFlagType, Json(true));
}

OperationResult deletePost(OperationContext& context) {
    const auto lock = context.db.lock();
    createPostSchema(context.db);
    std::vector<std::string> files;
    auto media = context.db.prepare(
        "SELECT m.name, m.thumbnail FROM post_media m JOIN posts p ON p.id = m.post_id "
        "WHERE p.id = ?1 AND p.sender_id = ?2");
    media.bind(1, context.args.number("id")).bind(2, context.user->id);
    while (media.step()) {
        files.push_back(media.columnText(0));
        files.push_back(media.columnText(1));
    }
    Transaction transaction(context.db);
    OperationResult result = deleteOwned(
        context, "SELECT COUNT(*) FROM posts WHERE id = ?1 AND sender_id = ?2",
        {"DELETE FROM post_media WHERE post_id = ?1",
         "DELETE FROM post_receivers WHERE post_id = ?1", "DELETE FROM posts WHERE id = ?1"},
        "Publicación no encontrada");
    context.uploads.remove(files);
    transaction.commit();
    return result;
}

OperationResult deleteEvent(OperationContext& context) {
    {
        const auto lock = context.db.lock();
        createCalendarSchema(context.db);
    }
    return deleteOwned(context,
                       "SELECT COUNT(*) FROM calendar_events WHERE id = ?1 AND author_id = ?2",
                       {"DELETE FROM calendar_event_receivers WHERE event_id = ?1",
                        "DELETE FROM calendar_events WHERE id = ?1"},
                       "Evento no encontrado");
}

}  // namespace

void registerManagementOperations(OperationRegistry& registry) {
    registry.add(
        "getTeacherPost",
        OperationDeclaration{.method = "GET", .access = Access::Staff, .handler = teacherPosts});
    registry.add("getSinglePostData", OperationDeclaration{.method = "GET",
                                                           .query = {{"id", Value::Number}},
                                                           .access = Access::Staff,
                                                           .handler = singlePost});
    registry.add(
        "getEventListManagement",
        OperationDeclaration{.method = "GET", .access = Access::Staff, .handler = teacherEvents});
    registry.add("getEventByID", OperationDeclaration{.method = "GET",
                                                      .query = {{"id", Value::Number}},
                                                      .access = Access::Staff,
                                                      .handler = singleEvent});
    registry.add("getMessageListManagement",
                 OperationDeclaration{
                     .method = "GET", .access = Access::Staff, .handler = teacherConversations});
    registry.add("getSingleConversationInfo", OperationDeclaration{.method = "GET",
                                                                   .query = {{"id", Value::Number}},
                                                                   .access = Access::Staff,
                                                                   .handler = singleConversation});
    registry.add("deletePost", OperationDeclaration{.method = "DELETE",
                                                    .query = {{"id", Value::Number}},
                                                    .access = Access::Staff,
                                                    .handler = deletePost});
    registry.add("deleteEvent", OperationDeclaration{.method = "DELETE",
                                                     .query = {{"id", Value::Number}},
                                                     .access = Access::Staff,
                                                     .handler = deleteEvent});
}

}  // namespace jardin::server
