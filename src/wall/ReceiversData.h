#pragma once

#include <QString>

#include "services/Json.h"

namespace jardin {

// One audience entry of a post, as the backend names it.
struct ReceiversData {
    QString type;
    qint32 id = 0;
    QString name;
};
JARDIN_RECORD(ReceiversData, type, id, name)

}  // namespace jardin
