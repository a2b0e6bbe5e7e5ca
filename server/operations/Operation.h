#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../Accounts.h"
#include "../Envelope.h"

namespace httplib {
struct Request;
}

namespace jardin::server {

class Database;
class TokenService;

// What a handler sees of one request. `user` is set when the request carried a valid bearer
// token; operations that require a token are only called with it set.
struct OperationContext {
    const std::string& operation;
    const httplib::Request& request;
    Database& db;
    const TokenService& tokens;
    std::optional<UserRecord> user;
};

// A handler's answer; the server wraps it in the envelope with `dataType`, `errors` and `data`.
struct OperationResult {
    int status = 200;
    std::string dataType;
    Json data;
    std::vector<ServiceError> errors;
};

using OperationHandler = std::function<OperationResult(OperationContext&)>;

struct OperationSpec {
    bool requiresToken = true;
    std::vector<std::string> methods;  // empty = any method
    OperationHandler handler;
};

// Handlers by operation name (the "name" of the endpoint configuration). A configured operation
// without a handler answers an empty list to an authorised request.
class OperationRegistry {
  public:
    void add(const std::string& operation, OperationSpec spec);
    const OperationSpec* find(const std::string& operation) const;

  private:
    std::map<std::string, OperationSpec> specs_;
};

// Request body helpers shared by handlers.

// The request body as a JSON object, or nothing when it is not one.
std::optional<Json> jsonBody(const httplib::Request& request);
// A text field of a JSON body, a URL-encoded form or a multipart form, whichever the request has.
std::optional<std::string> textField(const httplib::Request& request,
                                     const std::optional<Json>& body, const std::string& key);
bool isFormRequest(const httplib::Request& request);

OperationResult badRequest(const std::string& dataType, const std::string& message);
// A successful answer carrying `data`.
OperationResult dataResult(const std::string& dataType, Json data);

}  // namespace jardin::server
