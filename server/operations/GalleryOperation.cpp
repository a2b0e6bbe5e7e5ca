// gallery: the pictures and videos shared with the signed-in family, newest first.
//
// GET /api/gallery?fromDate=<ticks>&amount=<n>: items shared at or before the local date-time
// `fromDate` (100-nanosecond intervals since 1 January of year 1, local time), at most `amount`
// of them (never more than 1000). Answer data:
// {"multimedias":[{"document":{name,description,url,contentType},"thumbnail":{...},"date"}]}

#include <httplib.h>

#include <ctime>
#include <limits>

#include "../Database.h"
#include "../Media.h"
#include "../SeedGallery.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

// Answers one page of a user's gallery. The handler turns the requested tick count into Unix
// seconds, selects that user's rows up to that moment, and converts each row's time back to local
// text. Both conversions use the server process's time zone, so they have to agree on it. The
// registration at the end ties the handler to its two numeric query parameters.
constexpr const char* kDataType = "GaleryThumbnailsData";
constexpr std::int64_t kMaxAmount = 1000;
constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000;
constexpr std::int64_t kTicksPerSecond = 10000000;

// Ticks count local wall-clock time; the table keeps Unix seconds.
std::int64_t unixSecondsOfLocalTicks(std::int64_t ticks) {
    // Integer division drops fractions of a second. 621355968000000000 + 864000000000 ticks gives
    // 86400, midnight on 2 January 1970 as wall-clock time.
    const std::time_t wallClock =
        static_cast<std::time_t>((ticks - kTicksAtUnixEpoch) / kTicksPerSecond);
    std::tm fields{};
    // Splits the value without any zone shift; mktime then reads the same fields as local time and
    // applies the offset.
    gmtime_r(&wallClock, &fields);
    // gmtime_r leaves this at 0, which would put summer dates an hour off; -1 lets mktime decide.
    fields.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&fields));
}

std::string localDateText(std::int64_t unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm fields{};
    localtime_r(&time, &fields);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &fields);
    return text;
}

Json multimediaFile(const std::string& mediaBase, const std::string& name,
                    const std::string& contentType) {
    // The url is plain concatenation, so mediaBase must already end with its separator.
    return Json{{"name", name},
                {"description", ""},
                {"url", mediaBase + name},
                {"contentType", contentType}};
}

OperationResult listGallery(OperationContext& context) {
    const std::int64_t ticks = context.args.number("fromDate");
    // Rejects dates before 1970.
    if (ticks < kTicksAtUnixEpoch) {
        return badRequest(kDataType, "Fecha no válida");
    }
    const std::int64_t until = unixSecondsOfLocalTicks(ticks);
    const std::int64_t amount = std::min(context.args.number("amount"), kMaxAmount);

    auto lock = context.db.lock();
    createGallerySchema(context.db);
    // The bound is inclusive: asking again with the last item's date returns that item again. The
    // id settles the order of items sharing a second.
    auto select = context.db.prepare(
        "SELECT document_name, content_type, thumbnail_name, shared_at FROM gallery_items "
        "WHERE user_id = ?1 AND shared_at <= ?2 ORDER BY shared_at DESC, id ASC LIMIT ?3");
    select.bind(1, context.user->id).bind(2, until).bind(3, amount);
    Json multimedias = Json::array();
    while (select.step()) {
        multimedias.push_back(Json{
            {"document",
             multimediaFile(context.mediaBase, select.columnText(0), select.columnText(1))},
            {"thumbnail", multimediaFile(context.mediaBase, select.columnText(2), "image/jpeg")},
            {"date", localDateText(select.columnInt(3))}});
    }
    return dataResult(kDataType, Json{{"multimedias", std::move(multimedias)}});
}

}  // namespace

void registerGalleryOperation(OperationRegistry& registry) {
    registry.add("gallery", OperationDeclaration{
                                .method = "GET",
                                .query = {{"fromDate", Value::Number}, {"amount", Value::Number}},
                                .handler = listGallery});
}

}  // namespace jardin::server
