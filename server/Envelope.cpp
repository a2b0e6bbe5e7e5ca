/*
 * Builds the JSON answer around one operation's result. The list of operations holds exactly one
 * element, and "errors" is an empty array, not absent, when there are no errors.
 */
#include "Envelope.h"

namespace jardin::server {

Json makeEnvelope(const std::string& dataType, const Json& data,
                  const std::vector<ServiceError>& errors) {
    Json errorList = Json::array();
    for (const auto& error : errors) {
        errorList.push_back({{"message", error.message}, {"id", error.id}});
    }
    Json operation = Json::object();
    operation["dataType"] = dataType;
    operation["errors"] = std::move(errorList);
    operation["data"] = data;
    Json envelope = Json::object();
    envelope["operations"] = Json::array({std::move(operation)});
    return envelope;
}

}  // namespace jardin::server
