// postCalendarEvent: a calendar event for chosen receivers. Staff only (a family's token gets 403
// with an envelope error).
//
// POST /api/event/create with a form body, URL-encoded. Fields, in this order: "Title" (text),
// "Description" (text, not empty), "Date" (the day as ticks of a local date-time; the event is
// dated by it) and "RecieversJson" ({"Recievers":[{"GroupName","UserId"}]}; groups are expanded
// to their members, at least one receiver must be named). The event shows in the calendar of
// those receivers only and in the sender's history. Answer data: true.

#include <httplib.h>

#include "../ConversationStore.h"
#include "../Database.h"
#include "../ReceiversJson.h"
#include "../SeedCalendar.h"
#include "../SeedNotifications.h"
#include "../TicksText.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "Boolean";

OperationResult postCalendarEvent(OperationContext& context) {
    const auto& args = context.args;
    const auto ticks = parseCount(args.text("Date"));
    if (!ticks)
        return badRequest(kDataType, "Fecha no válida");
    if (args.text("Description").empty())
        return badRequest(kDataType, "Debes agregar una descripción");
    const auto addressees =
        addresseesOf(context.db, context.user->kindergartenId, args.text("RecieversJson"));
    if (!addressees)
        return badRequest(kDataType, "Receptores no válidos");
    if (addressees->empty())
        return badRequest(kDataType, "Debes seleccionar receptores");

    const auto lock = context.db.lock();
    Transaction transaction(context.db);
    createCalendarSchema(context.db);
    auto insert = context.db.prepare(
        "INSERT INTO calendar_events (kindergarten_id, course_id, title, description, event_at, "
        "author_id) VALUES (?1, NULL, ?2, ?3, ?4, ?5)");
    insert.bind(1, context.user->kindergartenId)
        .bind(2, args.text("Title"))
        .bind(3, args.text("Description"))
        .bind(4, dateTextOfTicks(*ticks))
        .bind(5, context.user->id);
    insert.run();
    const std::int64_t eventId = context.db.lastInsertId();
    auto receiver = context.db.prepare(
        "INSERT INTO calendar_event_receivers (event_id, user_id) VALUES (?1, ?2)");
    createNotificationSchema(context.db);
    for (const Addressee& a : *addressees) {
        receiver.reset();
        receiver.bind(1, eventId).bind(2, a.id);
        receiver.run();
        addNotification(context.db, a.id, "Events", args.text("Description"));
    }
    transaction.commit();
    return dataResult(kDataType, true);
}

}  // namespace

void registerCreateEventOperation(OperationRegistry& registry) {
    registry.add("postCalendarEvent",
                 OperationDeclaration{.method = "POST",
                                      .body = BodyKind::Form,
                                      .fields = {typedText("Title", kNameChars),
                                                 typedLines("Description"),
                                                 {"Date", Value::Number},
                                                 {"RecieversJson"}},
                                      .access = Access::Staff,
                                      .handler = postCalendarEvent});
}

}  // namespace jardin::server
