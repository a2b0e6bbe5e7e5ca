#pragma once

// How an operation is declared, once: its method, body kind, parameter names, access and handler.
// The dispatcher enforces the declaration before the handler runs, so a handler reads its
// parameters without checking them again.
//
//   registry.add("post", OperationDeclaration{
//       .method = "GET",
//       .query = {{"fromdate", Value::Number}, {"amount", Value::Number}},
//       .handler = page,  // reads context.args.number("fromdate")
//   });
//
//   registry.add("sendMessage", OperationDeclaration{
//       .method = "POST",
//       .body = BodyKind::Form,
//       .fields = {{"conversationID", Value::Number}, {"text"}, {"file", Value::File, kOptional}},
//       .handler = send,
//   });
//
// - method: the one HTTP method it answers; another answers 405.
// - body: BodyKind::None (no body; a Content-Type of JSON is tolerated, the GET and DELETE builders
//   send one), BodyKind::Json (Content-Type application/json, a JSON object), BodyKind::Form
//   (URL-encoded, or multipart when a file goes with it, as the client's form encoder chooses).
// - query: the query parameters; fields: the body's fields (JSON keys or form fields). Each is
//   {name, value kind, kOptional}; required unless kOptional. A name not declared, a repeated one,
//   a required one missing or a value of the wrong kind answers 400.
// - access: Access::Token (default: a valid bearer token), Access::Staff (a token of a staff
//   role, else 403), Access::Public (no token needed).
// - handler: what the operation does; it sees the checked arguments in context.args.
// Designators go in that order (method, body, query, fields, access, handler); leave out the ones
// that keep their default. The dispatcher answers in this order: 501, 405, 401, 403, 400.
//
// Converting a declaration of the older form OperationDeclaration{requiresToken, {"GET"}, handler}:
// `.method = "GET"`, `.handler = handler`, the parameters it reads as `.query`/`.body`/`.fields`,
// and `.access = Access::Public` where requiresToken was false. In the handler, jsonBody(),
// textField() and request.get_param_value(name) become context.args.text(name) (or .number(name),
// .flag(name), .file(name), .json() for a field of Value::Any).
//
// A configured operation without a declaration answers 501.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../Accounts.h"
#include "../Envelope.h"
#include "../ReceivedFile.h"

namespace httplib {
struct Request;
}

namespace jardin::server {

class Database;
class LoginThrottle;
class RequestUploads;
class TokenService;

enum class BodyKind { None, Json, Form };
enum class Access { Token, Staff, Public };

// The kind of one parameter's value. In a query or form: Text is anything, Number decimal digits
// of a signed 64-bit value, Flag "true" or "false", File a file part of a multipart form. In a JSON
// body: Text a string, Number a non-negative integer, Flag a boolean, Any whatever JSON value.
enum class Value { Text, Number, Flag, File, Any };

inline constexpr bool kOptional = true;

struct Parameter {
    std::string name;
    Value value = Value::Text;
    bool optional = false;
    // A Text typed by a person (typedText, typedLines): at most this many characters of UTF-8,
    // with no control characters (line breaks and tabs only in `lines`) and no bidirectional
    // overrides. 0: a text of the app (a JSON list, a password), not checked.
    std::size_t maxChars = 0;
    bool lines = false;
};

inline constexpr std::size_t kNameChars = 200;  // names, titles, courses
inline constexpr std::size_t kEmailChars = 254;
inline constexpr std::size_t kPhoneChars = 40;
inline constexpr std::size_t kLongTextChars = 20000;  // posts, messages, notes

// One line of typed text, such as a name or a title.
inline Parameter typedText(std::string name, std::size_t maxChars, bool optional = false) {
    return Parameter{std::move(name), Value::Text, optional, maxChars, false};
}

// A long typed text that may break lines, such as a post or a message.
inline Parameter typedLines(std::string name, bool optional = false) {
    return Parameter{std::move(name), Value::Text, optional, kLongTextChars, true};
}

// The checked arguments of one request: what its query and body held for the declared names.
class Arguments {
  public:
    bool has(const std::string& name) const;
    // Text as sent; for a Flag "true"/"false", for a Number its digits. Empty when absent.
    std::string text(const std::string& name) const;
    // A declared Number, or `fallback` when an optional one is absent.
    std::int64_t number(const std::string& name, std::int64_t fallback = 0) const;
    bool flag(const std::string& name, bool fallback = false) const;
    // A file part as received (its bytes in a file of the uploads folder) and its declared name
    // and type.
    struct File {
        std::string filename, contentType;
        ReceivedFile* received = nullptr;
    };
    const File* file(const std::string& name) const;
    // The JSON body (an object) of a BodyKind::Json operation, for fields of Value::Any.
    const Json& json() const { return json_; }

    const std::map<std::string, std::string>& texts() const { return texts_; }
    const std::map<std::string, File>& files() const { return files_; }

    void setText(const std::string& name, std::string value) { texts_[name] = std::move(value); }
    void setFile(const std::string& name, File file) { files_[name] = std::move(file); }
    void setJson(Json body) { json_ = std::move(body); }

  private:
    std::map<std::string, std::string> texts_;
    std::map<std::string, File> files_;
    Json json_ = Json::object();
};

// What a handler sees of one request. `user` is set for operations that need a token (the
// dispatcher answered 401 otherwise). `mediaBase` is the server's public base of media URLs
// ("http://127.0.0.1:8321/media/").
struct OperationContext {
    const std::string& operation;
    const httplib::Request& request;
    Database& db;
    const TokenService& tokens;
    std::optional<UserRecord> user;
    const Arguments& args;
    const std::string& mediaBase;
    LoginThrottle& logins;
    const std::string& bearer;  // the token the request came with; empty without one
    // Where the operation stores the files it was sent; they are kept only when it answers 200.
    RequestUploads& uploads;
};

// A handler's answer; the server wraps it in the envelope with `dataType`, `errors` and `data`.
struct OperationResult {
    int status = 200;
    std::string dataType;
    Json data;
    std::vector<ServiceError> errors;
};

using OperationHandler = std::function<OperationResult(OperationContext&)>;

struct OperationDeclaration {
    std::string method = "GET";
    BodyKind body = BodyKind::None;
    std::vector<Parameter> query;
    std::vector<Parameter> fields;
    Access access = Access::Token;
    OperationHandler handler;
};

// Declarations by operation name (the "name" of the operation paths).
class OperationRegistry {
  public:
    void add(const std::string& operation, OperationDeclaration declaration);
    const OperationDeclaration* find(const std::string& operation) const;

  private:
    std::map<std::string, OperationDeclaration> declarations_;
};

// Why a request does not fit its declaration: the status and the message of the envelope error.
struct Refusal {
    int status = 400;
    std::string message;
};

// Checks Accept, body kind and parameters of `request` against `declaration` and collects the
// arguments; the refusal when it does not fit. Method and access are checked by the dispatcher
// before. The file parts of a multipart form are those `files` received (a part of a file field
// that is not among them is no file).
std::optional<Refusal> checkRequest(const OperationDeclaration& declaration,
                                    const httplib::Request& request, Arguments& arguments,
                                    const ReceivedFiles* files = nullptr);

OperationResult badRequest(const std::string& dataType, const std::string& message);
// An answer of that status without data, its error carrying the message and the status.
OperationResult failedResult(const std::string& dataType, int status, const std::string& message);
// A successful answer carrying `data`.
OperationResult dataResult(const std::string& dataType, Json data);

}  // namespace jardin::server
