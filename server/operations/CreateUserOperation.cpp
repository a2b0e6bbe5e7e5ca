// createUser: an administrator opens an account for a family.
//
// POST, JSON body {"name", "email", "phone", "course"?, "notes"?} (texts; course and notes may be
// left out). Administrators only: another staff role or a family gets 403. The name, the phone
// and an e-mail with one "@" are needed (400 otherwise); an e-mail already in use answers 409.
// The account gets the role "parent" and a generated first password, stored hashed like every
// other; the answer (CreatedUser) is the only place it is ever shown:
// {"id", "name", "email", "password"}.

#include <openssl/rand.h>

#include <array>
#include <chrono>
#include <stdexcept>

#include "../Accounts.h"
#include "../Database.h"
#include "../DemoData.h"
#include "../PasswordHasher.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "CreatedUser";
// No 0/O or 1/l/I: the password is read off a screen and typed on a phone.
constexpr std::string_view kPasswordAlphabet =
    "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
constexpr std::size_t kPasswordLength = 12;

OperationResult refused(int status, const std::string& message) {
    OperationResult result = badRequest(kDataType, message);
    result.status = status;
    result.errors.front().id = status;
    return result;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool plausibleEmail(const std::string& email) {
    const auto at = email.find('@');
    return at != std::string::npos && at > 0 && at + 1 < email.size() &&
           email.find('@', at + 1) == std::string::npos &&
           email.find_first_of(" \t\r\n") == std::string::npos;
}

std::string generatedPassword() {
    std::array<unsigned char, kPasswordLength> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a password");
    std::string password;
    for (unsigned char byte : bytes)
        password += kPasswordAlphabet[byte % kPasswordAlphabet.size()];
    return password;
}

void createAccountDetailsSchema(Database& db) {
    db.execScript(R"sql(
CREATE TABLE IF NOT EXISTS account_details (
    user_id     INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    course      TEXT NOT NULL DEFAULT '',
    notes       TEXT NOT NULL DEFAULT ''
);
)sql");
}

OperationResult createUser(OperationContext& context) {
    if (context.user->role != kRoleAdmin)
        return refused(403, "Solo la dirección puede crear cuentas");
    const std::string name = trimmed(context.args.text("name"));
    const std::string email = normalizeEmail(context.args.text("email"));
    const std::string phone = trimmed(context.args.text("phone"));
    if (name.empty() || phone.empty())
        return refused(400, "Faltan el nombre o el teléfono");
    if (!plausibleEmail(email))
        return refused(400, "El correo no es válido");

    const std::string password = generatedPassword();
    const PasswordHash hash = hashPassword(password);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const auto lock = context.db.lock();
    if (findUserByEmail(context.db, email))
        return refused(409, "Ya existe una cuenta con ese correo");
    auto insert = context.db.prepare(
        "INSERT INTO users (kindergarten_id, email, name, role, phone, password_salt, "
        "password_hash, password_iterations, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    insert.bind(1, context.user->kindergartenId)
        .bind(2, email)
        .bind(3, name)
        .bind(4, std::string(kRoleParent))
        .bind(5, phone)
        .bindBlob(6, hash.salt)
        .bindBlob(7, hash.hash)
        .bind(8, static_cast<std::int64_t>(hash.iterations))
        .bind(9, static_cast<std::int64_t>(now));
    insert.run();
    const std::int64_t id = context.db.lastInsertId();
    createAccountDetailsSchema(context.db);
    auto details = context.db.prepare(
        "INSERT INTO account_details (user_id, course, notes) VALUES (?1, ?2, ?3)");
    details.bind(1, id)
        .bind(2, trimmed(context.args.text("course")))
        .bind(3, context.args.text("notes"));
    details.run();

    Json data = Json::object();
    data["id"] = id;
    data["name"] = name;
    data["email"] = email;
    data["password"] = password;
    return dataResult(kDataType, data);
}

}  // namespace

void registerCreateUserOperation(OperationRegistry& registry) {
    registry.add(
        "createUser",
        OperationDeclaration{
            .method = "POST",
            .body = BodyKind::Json,
            .fields = {typedText("name", kNameChars), typedText("email", kEmailChars),
                       typedText("phone", kPhoneChars), typedText("course", kNameChars, kOptional),
                       typedLines("notes", kOptional)},
            .access = Access::Staff,
            .handler = createUser});
}

}  // namespace jardin::server
