// login: e-mail and password in, session token and role out.
//
// Request body (JSON): {"email": "...", "password": "..."}; a URL-encoded form with the same
// fields is accepted too.
// Answer data (LoginResponse): {"success", "id", "jwt", "message", "role"}. Wrong credentials are
// not an envelope error: they answer success false with a message the client shows as it stands.

#include <httplib.h>

#include "../Accounts.h"
#include "../Database.h"
#include "../PasswordHasher.h"
#include "../TokenService.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "LoginResponse";
constexpr const char* kWrongCredentials = "Correo o contraseña incorrectos";
constexpr const char* kMissingCredentials = "Ingresa tu correo y tu contraseña";

Json loginData(bool success, std::int64_t id, const std::string& jwt, const std::string& message,
               const std::string& role) {
    Json data = Json::object();
    data["success"] = success;
    data["id"] = id;
    data["jwt"] = jwt;
    data["message"] = message;
    data["role"] = role;
    return data;
}

OperationResult refused(const std::string& message) {
    return dataResult(kDataType, loginData(false, 0, "", message, ""));
}

// Checking a password for an unknown address costs as much as for a known one, so the answer time
// does not tell which addresses exist.
void spendEqualTime(std::string_view password) {
    static const PasswordHash reference = hashPassword("jardin-reference");
    verifyPassword(password, reference);
}

OperationResult login(OperationContext& context) {
    const auto body = jsonBody(context.request);
    if (!body && !isFormRequest(context.request)) {
        return badRequest(kDataType, "La solicitud de ingreso no tiene el formato esperado");
    }
    const auto email = textField(context.request, body, "email");
    const auto password = textField(context.request, body, "password");
    if (!email || !password || email->empty() || password->empty()) {
        return refused(kMissingCredentials);
    }

    const auto user = findUserByEmail(context.db, *email);
    if (!user) {
        spendEqualTime(*password);
        return refused(kWrongCredentials);
    }
    if (!verifyPassword(*password, user->password)) {
        return refused(kWrongCredentials);
    }

    return dataResult(kDataType, loginData(true, user->id,
                                           context.tokens.issue(user->id, user->email, user->role),
                                           "", user->role));
}

}  // namespace

void registerLoginOperation(OperationRegistry& registry) {
    registry.add("login", OperationSpec{false, {"POST"}, login});
}

}  // namespace jardin::server
