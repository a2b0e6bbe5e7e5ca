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
// expected, an object where a list is expected, a number outside the field's range, ...), makes
// the whole decoding fail.
// Writing writes every field, in declaration order (ordered_json); an empty std::optional is
// written as null.
//
// Supported field types: bool, integers, floating point, QString, QList<T> (QStringList),
// std::optional<T> (where absent and empty differ), enums (as their number), and records.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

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

// A JSON number as an integer field: a value outside the field's range is a wrong value, like a
// wrong type (never wrapped, never converted with undefined behaviour).
template <typename Integer, typename BasicJsonType>
Integer checkedInteger(const BasicJsonType& j) {
    requireType(j.is_number(), j, "a number");
    using Limits = std::numeric_limits<Integer>;
    bool inRange = false;
    if (j.is_number_unsigned()) {
        const auto v = j.template get<std::uint64_t>();
        inRange = v <= static_cast<std::uint64_t>(Limits::max());
    } else if (j.is_number_integer()) {
        const auto v = j.template get<std::int64_t>();
        inRange =
            (Limits::is_signed || v >= 0) &&
            (!Limits::is_signed || v >= static_cast<std::int64_t>(Limits::min())) &&
            (v < 0 || static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(Limits::max()));
    } else {
        const double v = j.template get<double>();
        // max + 1 is a power of two, exact as a double.
        inRange = std::isfinite(v) && v >= static_cast<double>(Limits::min()) &&
                  v < static_cast<double>(Limits::max()) + 1.0;
        if (inRange)
            return static_cast<Integer>(v);
    }
    if (!inRange)
        throw JsonTypeError("number out of range: " + j.dump());
    return j.is_number_unsigned() ? static_cast<Integer>(j.template get<std::uint64_t>())
                                  : static_cast<Integer>(j.template get<std::int64_t>());
}

template <typename Floating, typename BasicJsonType>
Floating checkedFloating(const BasicJsonType& j) {
    requireType(j.is_number(), j, "a number");
    const double v = j.template get<double>();
    if (!std::isfinite(v) ||
        std::abs(v) > static_cast<double>(std::numeric_limits<Floating>::max()))
        throw JsonTypeError("number out of range: " + j.dump());
    return static_cast<Floating>(v);
}

// Reads one value into its field type; numbers are range-checked.
template <typename BasicJsonType, typename T>
void readValue(const BasicJsonType& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        j.get_to(out);
    } else if constexpr (std::is_integral_v<T>) {
        out = checkedInteger<T>(j);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = checkedFloating<T>(j);
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(checkedInteger<std::underlying_type_t<T>>(j));
    } else {
        j.get_to(out);
    }
}

template <typename BasicJsonType, typename Field>
void readField(const BasicJsonType& j, const char* key, Field& field) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return;
    try {
        readValue(*it, field);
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
            T value{};
            if (!item.is_null())
                jardin::json_detail::readValue(item, value);
            list.push_back(std::move(value));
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
        if (j.is_null()) {
            value.reset();
            return;
        }
        T read{};
        jardin::json_detail::readValue(j, read);
        value = std::move(read);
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
        T value{};
        json_detail::readValue(j, value);
        return value;
    } catch (const std::exception& e) {
        if (error) {
            // A parse error quotes the text read last ("; last read: '...'"): a piece of the
            // record, maybe private. The reason keeps the position and the kind of error only.
            *error = QString::fromUtf8(e.what());
            if (const auto quoted = error->indexOf(QLatin1String("; last read:")); quoted >= 0)
                error->truncate(quoted);
        }
        return std::nullopt;
    }
}

template <typename T>
std::optional<T> decodeJson(const QString& text, QString* error = nullptr) {
    return decodeJson<T>(text.toUtf8(), error);
}

}  // namespace jardin
