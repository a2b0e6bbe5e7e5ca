#pragma once

#include <cstdint>

namespace jardin::server {

class Database;

// A second kindergarten ("Jardín Las Encinas") with its teacher, one family and their child, so
// that what one kindergarten's staff may see and change of the other can be checked.
void seedOtherKindergarten(Database& db);

// That many more children in the first course of the demo kindergarten, each with a family of
// its own (for the course list under load).
void seedExtraChildren(Database& db, int count);

}  // namespace jardin::server
