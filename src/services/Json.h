#pragma once

// JSON records: field-by-name mapping with one macro per record, as the backend expects.
//
//   struct LoginResponse { bool success = false; qint32 id = 0; QString jwt; ... };
//   JARDIN_RECORD(LoginResponse, success, id, jwt, message, role)
//
// The macro goes right after the struct, in the same namespace. The JSON keys are the field
// names exactly (misspellings included).
//
// Reading is lenient: an absent key or a null value leaves the field's default; unknown keys are
// ignored. A body that is not JSON, or a value of the wrong type anywhere (text where a number is
// expected, an object where a list is expected, ...), makes the whole decoding fail.
// Writing writes every field, in declaration order (ordered_json); an empty std::optional is
// written as null.
//
// Supported field types: bool, integers, floating point, QString, QList<T> (QStringList),
// std::optional<T> (where absent and empty differ), enums (as their number), and records.

#include <QByteArray>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace jardin {

// A value of the wrong JSON type for the field it goes to.
class JsonTypeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace json_detail {

template <typename BasicJsonType>
void requireType(bool ok, const BasicJsonType& j, const char* expected) {
    if (!ok)
        throw JsonTypeError(std::string("expected ") + expected + ", found " + j.type_name());
}

template <typename BasicJsonType, typename Field>
void readField(const BasicJsonType& j, const char* key, Field& field) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return;
    try {
        it->get_to(field);
    } catch (const JsonTypeError& e) {
        throw JsonTypeError(std::string("\"") + key + "\": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw JsonTypeError(std::string("\"") + key + "\": " + e.what());
    }
}

}  // namespace json_detail

}  // namespace jardin

namespace nlohmann {

template <>
struct adl_serializer<QString> {
    template <typename BasicJsonType>
    static void to_json(BasicJsonType& j, const QString& value) {
        j = value.toStdString();
    }
    template <typename BasicJsonType>
    static void from_json(const BasicJsonType& j, QString& value) {
        if (j.is_null()) {
            value = QString();
            return;
        }
        jardin::json_detail::requireType(j.is_string(), j, "text");
        value = QString::fromStdString(j.template get_ref<const std::string&>());
    }
};

template <typename T>
struct adl_serializer<QList<T>> {
    template <typename BasicJsonType>
    static void to_json(BasicJsonType& j, const QList<T>& list) {
        j = BasicJsonType::array();
        for (const T& item : list)
            j.push_back(BasicJsonType(item));
    }
    template <typename BasicJsonType>
    static void from_json(const BasicJsonType& j, QList<T>& list) {
        list.clear();
        if (j.is_null())
            return;
        jardin::json_detail::requireType(j.is_array(), j, "a list");
        list.reserve(static_cast<qsizetype>(j.size()));
        for (const auto& item : j) {
            // A null element is the element type's default.
            if (item.is_null())
                list.push_back(T{});
            else
                list.push_back(item.template get<T>());
        }
    }
};

template <typename T>
struct adl_serializer<std::optional<T>> {
    template <typename BasicJsonType>
    static void to_json(BasicJsonType& j, const std::optional<T>& value) {
        if (value)
            j = *value;
        else
            j = nullptr;
    }
    template <typename BasicJsonType>
    static void from_json(const BasicJsonType& j, std::optional<T>& value) {
        if (j.is_null())
            value.reset();
        else
            value = j.template get<T>();
    }
};

}  // namespace nlohmann

#define JARDIN_RECORD_WRITE_FIELD(field) nlohmann_json_j[#field] = nlohmann_json_t.field;
#define JARDIN_RECORD_READ_FIELD(field) \
    ::jardin::json_detail::readField(nlohmann_json_j, #field, nlohmann_json_t.field);

// Declares the JSON mapping of a record (see the top of this file).
#define JARDIN_RECORD(Type, ...)                                                                   \
    template <typename BasicJsonType,                                                              \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, \
                                            int> = 0>                                              \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                    \
        nlohmann_json_j = BasicJsonType::object();                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(JARDIN_RECORD_WRITE_FIELD, __VA_ARGS__))          \
    }                                                                                              \
    template <typename BasicJsonType,                                                              \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, \
                                            int> = 0>                                              \
    void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                  \
        if (nlohmann_json_j.is_null())                                                             \
            return;                                                                                \
        ::jardin::json_detail::requireType(nlohmann_json_j.is_object(), nlohmann_json_j,           \
                                           "an object (" #Type ")");                               \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(JARDIN_RECORD_READ_FIELD, __VA_ARGS__))           \
    }

namespace jardin {

// The JSON text of a value (a record, a list, a scalar). Keys keep the fields' order; `pretty`
// indents with two spaces.
template <typename T>
QString encodeJson(const T& value, bool pretty = false) {
    const nlohmann::ordered_json j = value;
    return QString::fromStdString(
        j.dump(pretty ? 2 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// Reads a value from JSON text; nothing when the text is not JSON or a value has the wrong type
// (the reason goes to `error` when given). Logs nothing: callers say what failed to decode.
template <typename T>
std::optional<T> decodeJson(const QByteArray& text, QString* error = nullptr) {
    try {
        const auto j = nlohmann::json::parse(text.cbegin(), text.cend());
        return j.template get<T>();
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

template <typename T>
std::optional<T> decodeJson(const QString& text, QString* error = nullptr) {
    return decodeJson<T>(text.toUtf8(), error);
}

}  // namespace jardin
