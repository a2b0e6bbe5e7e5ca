#pragma once

#include <QList>

#include "content/Content.h"
#include "services/Json.h"

namespace jardin {

// A list of documents; the favourites operations answer the favourites with it.
struct Documents {
    QList<Content> documents;
};
JARDIN_RECORD(Documents, documents)

}  // namespace jardin
