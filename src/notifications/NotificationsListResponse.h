#pragma once

#include <QList>

#include "NotificationsServiceResponse.h"
#include "services/Json.h"

namespace jardin {

// The data of getNotificationsRead: one entry per kind of news.
struct NotificationsListResponse {
    QList<NotificationsServiceResponse> notifications;
};
JARDIN_RECORD(NotificationsListResponse, notifications)

}  // namespace jardin
