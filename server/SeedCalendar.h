#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace jardin::server {

class Database;

// The kindergarten's events: each is addressed to one course or, without a course, to the whole
// kindergarten, or to the users listed for it in calendar_event_receivers (then only to them).
// `event_at` is the local date-time text "yyyy-MM-ddTHH:mm:ss".
void createCalendarSchema(Database& db);

// One seeded event, dated relative to the month of the seeding: `monthOffset` months away from it.
struct DemoEvent {
    int monthOffset;
    int day;  // 1..28, so every month has it
    int hour;
    int minute;
    std::string course;  // empty = the whole kindergarten
    std::string title;
    std::string description;
};
const std::vector<DemoEvent>& demoEvents();

// Seeds demoEvents() around the local month of `now` (Unix seconds). `courseIds` maps course name
// to id; `kindergartenId` is the kindergarten the events belong to.
void seedCalendar(Database& db, std::int64_t kindergartenId,
                  const std::map<std::string, std::int64_t>& courseIds, std::int64_t now);

}  // namespace jardin::server
