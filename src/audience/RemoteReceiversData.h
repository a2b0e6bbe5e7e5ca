#pragma once

#include <QList>
#include <QString>

#include "services/Json.h"

namespace jardin {

// One receiver of the receivers JSON: a group by its name, or a user by their id (as text). The
// member that does not apply is the empty text.
struct RemoteReceiversData {
    QString GroupName;
    QString UserId;
};
JARDIN_RECORD(RemoteReceiversData, GroupName, UserId)

// The receivers JSON that authoring requests carry in their form field "RecieversJson".
struct JSONReceivers {
    QList<RemoteReceiversData> Recievers;
};
JARDIN_RECORD(JSONReceivers, Recievers)

}  // namespace jardin
