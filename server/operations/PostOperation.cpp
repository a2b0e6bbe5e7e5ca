// post: one page of the family wall, newest first.
//
// GET /api/post?fromdate=<ticks>&amount=<n>. `fromdate` is a local date-time in ticks
// (100-nanosecond intervals since 1 January of year 1); the page holds the posts dated at or before
// it (to the second), at most `amount` of them, newest first (posts of the same date: the later
// stored first). The client asks for the next page one second before the last post it has, so
// that post is not repeated and one a second older is not skipped. Families see the posts addressed
// to the whole kindergarten, to a course of one of their children or to themselves; staff see every
// post of their kindergarten.
//
// Answer data: {"posts": [PostData...]} with the keys of the client's post records.

#include <httplib.h>

#include <cstdio>
#include <optional>
#include <string>

#include "../Database.h"
#include "../DemoData.h"
#include "../Media.h"
#include "../SeedPosts.h"
#include "../TicksText.h"
#include "BuiltinOperations.h"
#include "Operation.h"
#include "PostRecord.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "PostDataServiceResponse";
constexpr int kMaxAmount = 100;
Json mediumFile(const std::string& mediaBase, const std::string& name,
                const std::string& description, const std::string& contentType) {
    Json file = Json::object();
    file["name"] = name;
    file["description"] = description;
    file["url"] = name.empty() ? std::string() : mediaBase + name;
    file["contentType"] = contentType;
    return file;
}

Json mediaOf(OperationContext& context, std::int64_t postId, const std::string& date) {
    Json media = Json::array();
    auto statement = context.db.prepare(
        "SELECT name, thumbnail, content_type, description FROM post_media WHERE post_id = ?1 "
        "ORDER BY position");
    statement.bind(1, postId);
    while (statement.step()) {
        const std::string thumbnail = statement.columnText(1);
        Json medium = Json::object();
        medium["document"] = mediumFile(context.mediaBase, statement.columnText(0),
                                        statement.columnText(3), statement.columnText(2));
        medium["thumbnail"] = mediumFile(context.mediaBase, thumbnail, statement.columnText(3),
                                         thumbnail.empty() ? std::string() : "image/jpeg");
        medium["date"] = date;
        media.push_back(std::move(medium));
    }
    return media;
}

Json receiversOf(Database& db, std::int64_t postId) {
    Json receivers = Json::array();
    auto statement = db.prepare(
        "SELECT type, receiver_id, name FROM post_receivers WHERE post_id = ?1 ORDER BY rowid");
    statement.bind(1, postId);
    while (statement.step()) {
        Json receiver = Json::object();
        receiver["type"] = statement.columnText(0);
        receiver["id"] = statement.columnInt(1);
        receiver["name"] = statement.columnText(2);
        receivers.push_back(std::move(receiver));
    }
    return receivers;
}

}  // namespace

Json postRecord(OperationContext& context, Statement& row) {
    const std::int64_t id = row.columnInt(0);
    const std::string date = row.columnText(4);
    Json post = Json::object();
    post["idSender"] = row.columnInt(1);
    post["id"] = id;
    post["isFavourite"] = false;
    post["description"] = row.columnText(3);
    post["title"] = row.columnText(2);
    post["multimedias"] = mediaOf(context, id, date);
    post["date"] = date;
    post["senderName"] = row.columnText(5);
    post["senderSurname"] = row.columnText(6);
    post["recievers"] = receiversOf(context.db, id);
    return post;
}

namespace {

OperationResult page(OperationContext& context) {
    const std::int64_t amount = context.args.number("amount");
    // At or before the anchor's second: dates are stored to the second.
    const std::string until = dateTextOfTicks(context.args.number("fromdate"));
    const bool family = context.user->role == kRoleParent;

    const auto lock = context.db.lock();
    createPostSchema(context.db);
    auto statement = context.db.prepare(R"sql(
SELECT p.id, p.sender_id, p.title, p.description, p.date, u.name, u.surname
FROM posts p JOIN users u ON u.id = p.sender_id
WHERE u.kindergarten_id = ?1 AND p.date <= ?2
  AND (?3 = 0 OR EXISTS (
        SELECT 1 FROM post_receivers r WHERE r.post_id = p.id AND (
            r.type = 'kindergarten'
            OR (r.type = 'parent' AND r.receiver_id = ?4)
            OR (r.type = 'course' AND r.receiver_id IN
                (SELECT course_id FROM children WHERE parent_id = ?4)))))
ORDER BY p.date DESC, p.id DESC
LIMIT ?5
)sql");
    statement.bind(1, context.user->kindergartenId)
        .bind(2, until)
        .bind(3, family ? 1 : 0)
        .bind(4, context.user->id)
        .bind(5, std::min<std::int64_t>(amount, kMaxAmount));

    Json posts = Json::array();
    while (statement.step())
        posts.push_back(postRecord(context, statement));

    return dataResult(kDataType, Json{{"posts", std::move(posts)}});
}

}  // namespace

void registerPostOperation(OperationRegistry& registry) {
    registry.add("post", OperationDeclaration{
                             .method = "GET",
                             .query = {{"fromdate", Value::Number}, {"amount", Value::Number}},
                             .handler = page});
}

}  // namespace jardin::server
