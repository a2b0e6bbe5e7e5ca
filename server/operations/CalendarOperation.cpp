// calendar: the events of one month that concern the signed-in user.
//
// GET /api/calendar?month=<1..12>&year=<yyyy>, no body; both parameters are required and are the
// only ones read. Families see the events addressed to the whole kindergarten, to a course of
// one of their children or to themselves by name (postCalendarEvent); staff see every event of
// their kindergarten. Events are listed by date.
//
// Answer data: {"events":[{"title","description","eventDate":"yyyy-MM-ddTHH:mm:ss","id",
// "recievers":[{"type":"course"|"kindergarten","id","name"}]}]}

#include <httplib.h>

#include <cstdio>
#include <optional>
#include <string>

#include "../Database.h"
#include "../DemoData.h"
#include "../SeedCalendar.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "CalendarServiceData";

std::optional<int> boundedNumber(const Arguments& args, const char* key, int low, int high) {
    const std::int64_t value = args.number(key);
    if (value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

OperationResult listEvents(OperationContext& context) {
    const auto month = boundedNumber(context.args, "month", 1, 12);
    const auto year = boundedNumber(context.args, "year", 1, 9999);
    if (!month || !year)
        return badRequest(kDataType, "Mes o año no válido");
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%04d-%02d-", *year, *month);
    // The dates that start with `prefix` are those from it up to (not including) `end`, the
    // same text with its last character one higher: a range the date index can read.
    char end[16];
    std::snprintf(end, sizeof end, "%04d-%02d.", *year, *month);

    const UserRecord& user = *context.user;
    const bool family = user.role == kRoleParent;
    auto lock = context.db.lock();
    createCalendarSchema(context.db);
    auto select = context.db.prepare(R"sql(
SELECT e.id, e.title, e.description, e.event_at, c.id, c.name, k.id, k.name
FROM calendar_events e
JOIN kindergartens k ON k.id = e.kindergarten_id
LEFT JOIN courses c ON c.id = e.course_id
WHERE e.kindergarten_id = ?1 AND e.event_at >= ?2 AND e.event_at < ?5
  AND (?3 = 0
       OR e.id IN (SELECT event_id FROM calendar_event_receivers WHERE user_id = ?4)
       OR (NOT EXISTS (SELECT 1 FROM calendar_event_receivers r WHERE r.event_id = e.id)
           AND (e.course_id IS NULL
                OR e.course_id IN (SELECT course_id FROM children WHERE parent_id = ?4))))
ORDER BY e.event_at, e.id)sql");
    select.bind(1, user.kindergartenId)
        .bind(2, std::string(prefix))
        .bind(3, family ? 1 : 0)
        .bind(4, user.id)
        .bind(5, std::string(end));
    Json events = Json::array();
    while (select.step()) {
        const bool toCourse = !select.columnIsNull(4);
        Json receiver = toCourse ? Json{{"type", "course"},
                                        {"id", select.columnInt(4)},
                                        {"name", select.columnText(5)}}
                                 : Json{{"type", "kindergarten"},
                                        {"id", select.columnInt(6)},
                                        {"name", select.columnText(7)}};
        events.push_back(Json{{"title", select.columnText(1)},
                              {"description", select.columnText(2)},
                              {"eventDate", select.columnText(3)},
                              {"id", select.columnInt(0)},
                              {"recievers", Json::array({std::move(receiver)})}});
    }
    return dataResult(kDataType, Json{{"events", std::move(events)}});
}

}  // namespace

void registerCalendarOperation(OperationRegistry& registry) {
    registry.add("calendar",
                 OperationDeclaration{.method = "GET",
                                      .query = {{"month", Value::Number}, {"year", Value::Number}},
                                      .handler = listEvents});
}

}  // namespace jardin::server
