// createTeacherPost, createParentPost and addMultimediaToPost: a new wall post, then its files one
// request each.
//
// createTeacherPost: POST /api/teacher/post/create, staff only (a family's token gets 403 with an
// envelope error). Form body, URL-encoded; fields "Title", "Description" (text, may be empty),
// "CreationTime" (ticks of the author's local clock; the post is dated by it) and "RecieversJson"
// ({"Recievers":[{"GroupName","UserId"}]}; groups are expanded to their members). At least one
// receiver must be named. Answer data: the new post's id.
//
// createParentPost: POST /api/parent/post/create, families only (staff get 403). Form body,
// URL-encoded; fields "Title", "Description", "CreationTime". The post reaches the courses of the
// family's children and the family itself. Answer data: the new post's id.
//
// addMultimediaToPost: POST /api/post/multimedia, multipart form; parts "PostId" (the id of a post
// the caller created; another answers 404 with an envelope error), "Multimedia.File" (file),
// "Multimedia.FileName", "Multimedia.FileDescription" (text), "Multimedia.Thumbnail" (file). Both
// files are stored and served at /media/<name> with the media types their contents show (a file
// of a type the app does not send, or a thumbnail that is no picture or video, answers 400 and
// stores nothing); the file joins the end of the post's media list. Answer data (Messages):
// {"messages": []}.

#include <httplib.h>

#include "../ConversationStore.h"
#include "../Database.h"
#include "../DemoData.h"
#include "../MediaType.h"
#include "../ReceiversJson.h"
#include "../SeedNotifications.h"
#include "../SeedPosts.h"
#include "../TicksText.h"
#include "../Uploads.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kPostIdType = "Int32";
constexpr const char* kUploadType = "Messages";

OperationResult forbidden(const std::string& dataType, const std::string& message) {
    OperationResult result = badRequest(dataType, message);
    result.status = 403;
    result.errors.front().id = 403;
    return result;
}

std::optional<DemoPost> postOfForm(const OperationContext& context) {
    const auto ticks = parseCount(context.args.text("CreationTime"));
    if (!ticks)
        return std::nullopt;
    DemoPost post;
    post.senderId = context.user->id;
    post.title = context.args.text("Title");
    post.description = context.args.text("Description");
    post.date = dateTextOfTicks(*ticks);
    return post;
}

void notifyAll(Database& db, const std::vector<std::int64_t>& userIds, const std::string& title) {
    createNotificationSchema(db);
    for (const std::int64_t id : userIds)
        addNotification(db, id, "Posts", title);
}

OperationResult createTeacherPost(OperationContext& context) {
    auto post = postOfForm(context);
    if (!post)
        return badRequest(kPostIdType, "Fecha no válida");
    const auto addressees =
        addresseesOf(context.db, context.user->kindergartenId, context.args.text("RecieversJson"));
    if (!addressees)
        return badRequest(kPostIdType, "Receptores no válidos");
    if (addressees->empty())
        return badRequest(kPostIdType, "Debes seleccionar receptores");
    std::vector<std::int64_t> ids;
    for (const Addressee& a : *addressees) {
        post->receivers.push_back({"parent", a.id, a.name});
        ids.push_back(a.id);
    }
    const auto lock = context.db.lock();
    Transaction transaction(context.db);
    createPostSchema(context.db);
    const std::int64_t id = insertPost(context.db, *post);
    notifyAll(context.db, ids, post->title);
    transaction.commit();
    return dataResult(kPostIdType, id);
}

OperationResult createParentPost(OperationContext& context) {
    if (context.user->role != kRoleParent)
        return forbidden(kPostIdType, "Solo las familias publican aquí");
    auto post = postOfForm(context);
    if (!post)
        return badRequest(kPostIdType, "Fecha no válida");
    const auto lock = context.db.lock();
    Transaction transaction(context.db);
    auto courses = context.db.prepare(
        "SELECT DISTINCT c.id, c.name FROM children ch JOIN courses c ON c.id = ch.course_id "
        "WHERE ch.parent_id = ?1 ORDER BY c.id");
    courses.bind(1, context.user->id);
    while (courses.step())
        post->receivers.push_back({"course", courses.columnInt(0), courses.columnText(1)});
    post->receivers.push_back(
        {"parent", context.user->id, context.user->name + " " + context.user->surname});
    createPostSchema(context.db);
    const std::int64_t id = insertPost(context.db, *post);
    transaction.commit();
    return dataResult(kPostIdType, id);
}

OperationResult addMultimediaToPost(OperationContext& context) {
    const auto& args = context.args;
    const auto postId = parseCount(args.text("PostId"));
    const auto* file = args.file("Multimedia.File");
    const auto* thumbnail = args.file("Multimedia.Thumbnail");
    if (!postId || !file || !thumbnail || file->received->size() == 0)
        return badRequest(kUploadType, "Archivo no válido");

    const auto lock = context.db.lock();
    createPostSchema(context.db);
    auto owner = context.db.prepare("SELECT sender_id FROM posts WHERE id = ?1");
    owner.bind(1, *postId);
    if (!owner.step() || owner.columnInt(0) != context.user->id) {
        OperationResult result = badRequest(kUploadType, "Publicación no encontrada");
        result.status = 404;
        result.errors.front().id = 404;
        return result;
    }
    Transaction transaction(context.db);
    const auto stored = context.uploads.store(*file->received);
    if (!stored.upload)
        return failedResult(kUploadType, stored.refusal.status, stored.refusal.message);
    const auto storedThumbnail = context.uploads.store(*thumbnail->received);
    if (!storedThumbnail.upload)
        return failedResult(kUploadType, storedThumbnail.refusal.status,
                            storedThumbnail.refusal.message);
    if (!isShownInPlace(storedThumbnail.upload->contentType))
        return badRequest(kUploadType, kRefusedUploadText);
    auto insert = context.db.prepare(
        "INSERT INTO post_media (post_id, position, name, thumbnail, content_type, description) "
        "VALUES (?1, (SELECT COALESCE(MAX(position) + 1, 0) FROM post_media WHERE post_id = ?1), "
        "?2, ?3, ?4, ?5)");
    insert.bind(1, *postId)
        .bind(2, stored.upload->name)
        .bind(3, storedThumbnail.upload->name)
        .bind(4, stored.upload->contentType)
        .bind(5, args.text("Multimedia.FileDescription"));
    insert.run();
    transaction.commit();
    return dataResult(kUploadType, Json{{"messages", Json::array()}});
}

}  // namespace

void registerCreatePostOperations(OperationRegistry& registry) {
    registry.add("createTeacherPost",
                 OperationDeclaration{.method = "POST",
                                      .body = BodyKind::Form,
                                      .fields = {typedText("Title", kNameChars),
                                                 typedLines("Description"),
                                                 {"CreationTime", Value::Number},
                                                 {"RecieversJson"}},
                                      .access = Access::Staff,
                                      .handler = createTeacherPost});
    registry.add("createParentPost",
                 OperationDeclaration{.method = "POST",
                                      .body = BodyKind::Form,
                                      .fields = {typedText("Title", kNameChars),
                                                 typedLines("Description"),
                                                 {"CreationTime", Value::Number}},
                                      .handler = createParentPost});
    registry.add("addMultimediaToPost",
                 OperationDeclaration{.method = "POST",
                                      .body = BodyKind::Form,
                                      .fields = {{"PostId", Value::Number},
                                                 {"Multimedia.File", Value::File},
                                                 {"Multimedia.FileName"},
                                                 {"Multimedia.FileDescription"},
                                                 {"Multimedia.Thumbnail", Value::File}},
                                      .handler = addMultimediaToPost});
}

}  // namespace jardin::server
