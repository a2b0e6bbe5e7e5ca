#pragma once

// The response envelope of every backend answer:
//   {"operations": [{"dataType": "...", "errors": [{"message": "...", "id": 0}], "data": ...}]}

#include <QList>
#include <QString>
#include <optional>

#include "services/Json.h"

namespace jardin {

struct WebServiceError {
    QString message;  // human-readable error text from the backend
    qint32 id = 0;    // error code; the client never reads it
};
JARDIN_RECORD(WebServiceError, message, id)

template <typename T>
struct WeServiceStandarResponse {
    QString dataType;               // type tag of the backend; never read
    QList<WebServiceError> errors;  // empty (or absent) when the operation succeeded
    std::optional<T> data;          // the result; absent when the backend sent none (or null)
};

namespace envelope_detail {
// One line per error: "Error: " + message.
void logError(const QString& message);
}  // namespace envelope_detail

template <typename T>
struct WebServiceOperation {
    // The results, normally one; screens read the first. Absent when the body had none.
    std::optional<QList<WeServiceStandarResponse<T>>> operations;

    // True when some operation's first error has a message that is present and not empty.
    // Errors after the first of an operation never count.
    bool ErrorInOperation() const {
        if (!operations)
            return false;
        for (const auto& operation : *operations)
            if (!operation.errors.isEmpty() && !operation.errors.first().message.isEmpty())
                return true;
        return false;
    }

    // Writes every error message of every operation to the log, in order, one line each.
    void DebugErrorsInOperation() const {
        if (!operations)
            return;
        for (const auto& operation : *operations)
            for (const auto& error : operation.errors)
                envelope_detail::logError(error.message);
    }

    // The first operation's data, or null when there is none.
    const T* firstData() const {
        if (!operations || operations->isEmpty() || !operations->first().data)
            return nullptr;
        return &*operations->first().data;
    }
};

template <
    typename BasicJsonType, typename T,
    nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void to_json(BasicJsonType& j, const WeServiceStandarResponse<T>& v) {
    j = BasicJsonType::object();
    j["dataType"] = v.dataType;
    j["errors"] = v.errors;
    j["data"] = v.data;
}

template <
    typename BasicJsonType, typename T,
    nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void from_json(const BasicJsonType& j, WeServiceStandarResponse<T>& v) {
    if (j.is_null())
        return;
    json_detail::requireType(j.is_object(), j, "an object (operation)");
    json_detail::readField(j, "dataType", v.dataType);
    json_detail::readField(j, "errors", v.errors);
    json_detail::readField(j, "data", v.data);
}

template <
    typename BasicJsonType, typename T,
    nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void to_json(BasicJsonType& j, const WebServiceOperation<T>& v) {
    j = BasicJsonType::object();
    j["operations"] = v.operations;
}

template <
    typename BasicJsonType, typename T,
    nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void from_json(const BasicJsonType& j, WebServiceOperation<T>& v) {
    if (j.is_null())
        return;
    json_detail::requireType(j.is_object(), j, "an object (envelope)");
    json_detail::readField(j, "operations", v.operations);
}

}  // namespace jardin
