#pragma once

#include <QString>

#include "services/Json.h"

namespace jardin {

// One kind of news and how many items of it are new: "Events", "Posts" or "Messages".
struct NotificationsServiceResponse {
    QString type;
    qint32 amount = 0;
};
JARDIN_RECORD(NotificationsServiceResponse, type, amount)

}  // namespace jardin
