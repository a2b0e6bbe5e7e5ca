#pragma once

#include <QString>
#include <optional>

#include "services/Json.h"

namespace jardin {

// The signed-in parent. Phone and e-mail may be absent, which leaves what the panel showed.
struct ProfileParentData {
    QString name;
    QString surname;
    std::optional<QString> phone;
    QString adress;
    QString profilePicture;
    std::optional<QString> email;
};
JARDIN_RECORD(ProfileParentData, name, surname, phone, adress, profilePicture, email)

}  // namespace jardin
