#pragma once

#include <QString>
#include <optional>

#include "services/Json.h"

namespace jardin {

// The view object a record is shown by, as the JSON writer writes it: its identifier within the
// running process.
struct ObjectReference {
    qint32 instanceID = 0;
};
JARDIN_RECORD(ObjectReference, instanceID)

// One filter, or one receiver. For receivers `key` is "user" (a single user, `id` is theirs) or
// "group" (`value` is the group's name and identifier).
struct FilterData {
    QString key;
    QString value;  // what is shown: the filter label, the user's or the group's name
    qint32 id = 0;
    // The toggle showing this filter; absent in records that were not shown as filters.
    std::optional<ObjectReference> filterTogle;
};
JARDIN_RECORD(FilterData, key, value, id, filterTogle)

// One receiver as the receivers answer names it: the record, and what else the backend says of
// it (a family's courses, a staff member's role), shown next to the name when two receivers share
// it. The detail stays on this side: requests carry the record alone.
struct ReceiverAnswer : FilterData {
    QString detail;
};
JARDIN_RECORD(ReceiverAnswer, key, value, id, filterTogle, detail)

}  // namespace jardin
