#pragma once

#include <QString>

#include "services/Json.h"

namespace jardin {

// Body of createUser: the mandatory fields, then the optional ones (empty when left blank).
struct CreateUserRequest {
    QString name;
    QString email;
    QString phone;
    QString course;
    QString notes;
};
JARDIN_RECORD(CreateUserRequest, name, email, phone, course, notes)

// Data of the createUser answer: the new account and its first password, shown once.
struct CreatedUser {
    qint32 id = 0;
    QString name;
    QString email;
    QString password;
};
JARDIN_RECORD(CreatedUser, id, name, email, password)

}  // namespace jardin
