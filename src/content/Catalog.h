#pragma once

#include <QList>
#include <QString>

#include "content/Content.h"
#include "services/Json.h"

namespace jardin {

// One catalog of a subcategory with its documents.
struct Catalog {
    qint32 id = 0;
    QString catalogDescription;
    qint32 categoryId = 0;
    qint32 subCategoryId = 0;
    QString subCategoryDescription;
    QString iconType;
    QList<Content> documents;
};
JARDIN_RECORD(Catalog, id, catalogDescription, categoryId, subCategoryId, subCategoryDescription,
              iconType, documents)

}  // namespace jardin
