#include <httplib.h>

#include "Operation.h"

namespace jardin::server {

void OperationRegistry::add(const std::string& operation, OperationSpec spec) {
    specs_[operation] = std::move(spec);
}

const OperationSpec* OperationRegistry::find(const std::string& operation) const {
    const auto it = specs_.find(operation);
    return it == specs_.end() ? nullptr : &it->second;
}

bool isFormRequest(const httplib::Request& request) {
    const std::string contentType = request.get_header_value("Content-Type");
    return contentType.rfind("application/x-www-form-urlencoded", 0) == 0 ||
           contentType.rfind("multipart/form-data", 0) == 0;
}

std::optional<Json> jsonBody(const httplib::Request& request) {
    auto body = Json::parse(request.body, nullptr, false);
    if (!body.is_object()) {
        return std::nullopt;
    }
    return body;
}

std::optional<std::string> textField(const httplib::Request& request,
                                     const std::optional<Json>& body, const std::string& key) {
    if (body) {
        const auto it = body->find(key);
        if (it != body->end() && it->is_string()) {
            return it->get<std::string>();
        }
        return std::nullopt;
    }
    if (request.has_param(key)) {
        return request.get_param_value(key);
    }
    if (request.has_file(key)) {
        return request.get_file_value(key).content;
    }
    return std::nullopt;
}

OperationResult dataResult(const std::string& dataType, Json data) {
    OperationResult result;
    result.dataType = dataType;
    result.data = std::move(data);
    return result;
}

OperationResult badRequest(const std::string& dataType, const std::string& message) {
    OperationResult result;
    result.status = 400;
    result.dataType = dataType;
    result.data = nullptr;
    result.errors.push_back({message, 400});
    return result;
}

}  // namespace jardin::server
