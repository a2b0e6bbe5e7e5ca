#pragma once

#include <QStringList>

#include "services/Json.h"

namespace jardin {

// The body of the favourites operations: the family's favourites catalog and the documents to add
// or to remove.
struct ContentFavorite {
    qint32 CatalogId = 0;
    QStringList DocumentIds;
};
JARDIN_RECORD(ContentFavorite, CatalogId, DocumentIds)

}  // namespace jardin
