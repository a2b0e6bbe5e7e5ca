#pragma once

namespace jardin::server {

class Database;

// Receiver groups of a kindergarten and their members: staff address posts, events and
// conversations to them by name.
void createAudienceSchema(Database& db);

// The receiver groups of the demo kindergarten, and two more families who share one display name
// ("Andrea Rojas", children in different courses). Needs the seeded users and courses.
void seedAudience(Database& db);

}  // namespace jardin::server
