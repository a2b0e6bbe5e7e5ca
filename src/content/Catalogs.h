#pragma once

#include <QList>
#include <optional>

#include "content/Catalog.h"
#include "services/Json.h"

namespace jardin {

// Data of the category, subcategory and documents operations: catalogs in the backend's order.
// Absent and empty differ: an answer without the list cannot be listed.
struct Catalogs {
    std::optional<QList<Catalog>> catalogs;
};
JARDIN_RECORD(Catalogs, catalogs)

}  // namespace jardin
