#pragma once

#include <QString>

#include "services/Json.h"

namespace jardin {

// One document of the library; also the record a content card shows.
struct Content {
    QString id;  // the unit of favourites
    QString edad;
    QString contentUrl;
    QString name;
    QString description;
    QString iconType;  // the part before the first "/" names the icon
    QString tag;
};
JARDIN_RECORD(Content, id, edad, contentUrl, name, description, iconType, tag)

}  // namespace jardin
