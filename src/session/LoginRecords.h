#pragma once

#include <QString>

#include "services/Json.h"

namespace jardin {

// Body of the login request.
struct LoginRequest {
    QString email;
    QString password;
};
JARDIN_RECORD(LoginRequest, email, password)

// Data of the login answer; `message` explains a refusal, `role` is "parent" for families.
struct LoginResponse {
    bool success = false;
    qint32 id = 0;
    QString jwt;
    QString message;
    QString role;
};
JARDIN_RECORD(LoginResponse, success, id, jwt, message, role)

}  // namespace jardin
