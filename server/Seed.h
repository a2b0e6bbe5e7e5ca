#pragma once

namespace jardin::server {

class Database;

// Fills an empty database with the demo kindergarten (see DemoData.h). A database that already
// holds users is left as it is. Returns true when it seeded.
bool seedIfEmpty(Database& db);

}  // namespace jardin::server
