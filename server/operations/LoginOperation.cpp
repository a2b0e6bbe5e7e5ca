// login: e-mail and password in, session token and role out.
//
// POST, JSON body {"email": "...", "password": "..."}, no token.
// Answer data (LoginResponse): {"success", "id", "jwt", "message", "role"}. Wrong credentials are
// not an envelope error: they answer success false with a message the client shows as it stands.
// After too many failures for an account or from an address (see LoginThrottle for whom a lock
// stops), logins are answered the same way with a message that asks to wait, without checking the
// password. The attempt is counted before the password is checked.

#include <httplib.h>

#include "../Accounts.h"
#include "../Database.h"
#include "../LoginThrottle.h"
#include "../PasswordHasher.h"
#include "../TokenService.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "LoginResponse";
constexpr const char* kWrongCredentials = "Correo o contraseña incorrectos";
constexpr const char* kMissingCredentials = "Ingresa tu correo y tu contraseña";
constexpr const char* kTooManyAttempts =
    "Demasiados intentos fallidos. Espera unos minutos y vuelve a intentarlo";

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
    const std::string email = context.args.text("email");
    const std::string password = context.args.text("password");
    if (email.empty() || password.empty()) {
        return refused(kMissingCredentials);
    }

    const std::string account = normalizeEmail(email);
    const std::string& address = context.request.remote_addr;
    auto attempt = context.logins.reserve(account, address);
    if (!attempt) {
        return refused(kTooManyAttempts);
    }
    const auto user = findUserByEmail(context.db, email);
    if (!user) {
        spendEqualTime(password);
    }
    if (!user || !verifyPassword(password, user->password)) {
        attempt->failed();
        return refused(kWrongCredentials);
    }

    attempt->succeeded();
    return dataResult(kDataType, loginData(true, user->id,
                                           context.tokens.issue(user->id, user->email, user->role),
                                           "", user->role));
}

}  // namespace

void registerLoginOperation(OperationRegistry& registry) {
    registry.add("login", OperationDeclaration{.method = "POST",
                                               .body = BodyKind::Json,
                                               .fields = {{"email"}, {"password"}},
                                               .access = Access::Public,
                                               .handler = login});
}

}  // namespace jardin::server
