#pragma once

#include <QList>
#include <optional>

#include "profiles/ProfileParentData.h"
#include "profiles/ProfileStudent.h"
#include "services/Json.h"

namespace jardin {

// Data of the parent and getParentFullProfile operations: the parent and the children.
struct ProfileData {
    std::optional<ProfileParentData> parent;
    QList<ProfileStudent> students;
};
JARDIN_RECORD(ProfileData, parent, students)

}  // namespace jardin
