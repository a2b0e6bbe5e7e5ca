#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace jardin::server {

// Answers keep their keys in the order the records declare them.
using Json = nlohmann::ordered_json;

struct ServiceError {
    std::string message;
    int id = 0;
};

// The response envelope every route answers with:
// {"operations":[{"dataType":..., "errors":[{"message":..., "id":...}], "data":...}]}
Json makeEnvelope(const std::string& dataType, const Json& data,
                  const std::vector<ServiceError>& errors = {});

}  // namespace jardin::server
