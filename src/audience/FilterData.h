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
    // What else the backend says of a receiver (a family's courses, a staff member's role); shown
    // next to the name when two receivers share it.
    QString detail;
};
JARDIN_RECORD(FilterData, key, value, id, filterTogle, detail)

}  // namespace jardin
