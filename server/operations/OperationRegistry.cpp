#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "../BoundedJson.h"
#include "Operation.h"

namespace jardin::server {

namespace {

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text) {
    // For " ab " first is 1 and last is 2, so two characters are kept. Text of blanks alone has no
    // first and gives an empty string.
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// "application/json" of "Application/JSON; charset=utf-8".
std::string mediaType(const std::string& header) {
    // Without a semicolon find gives npos and substr keeps the whole header.
    return lower(trimmed(header.substr(0, header.find(';'))));
}

bool acceptsJson(const std::string& accept) {
    // A missing or blank Accept header means that the client takes any type.
    if (trimmed(accept).empty()) {
        return true;
    }
    std::size_t start = 0;
    // In "text/html, application/json" (27 characters) the first range ends at the comma at 9 and
    // the second starts at 10, its space trimmed by mediaType. The last range ends at the size, so
    // start becomes 28 and the loop stops.
    while (start <= accept.size()) {
        const auto end = std::min(accept.find(',', start), accept.size());
        const std::string range = mediaType(accept.substr(start, end - start));
        if (range == "*/*" || range == "application/*" || range == "text/*" ||
            range == "application/json" || range == "text/json" ||
            (range.size() > 5 && range.ends_with("+json"))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Decimal digits of a value that fits a signed 64-bit integer.
bool isNumber(const std::string& text) {
    std::int64_t value = 0;
    // from_chars reports overflow, so 9223372036854775808 is refused. It would accept a minus
    // sign, which is why the digits are also checked on their own.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
           error == std::errc() && end == text.data() + text.size();
}

// The pointer leads into `parameters` and holds only while that vector is unchanged. Names are
// compared case-sensitively.
const Parameter* declared(const std::vector<Parameter>& parameters, const std::string& name) {
    const auto it = std::find_if(parameters.begin(), parameters.end(),
                                 [&](const Parameter& p) { return p.name == name; });
    return it == parameters.end() ? nullptr : &*it;
}

Refusal refusal(const std::string& message) {
    return Refusal{400, message};
}

// The code points of UTF-8 `text`, or nothing when it is not UTF-8 or holds a character no
// person types: a control character (but line breaks and tabs when `lines`) or a bidirectional
// override or isolate.
std::optional<std::size_t> typedCharacters(const std::string& text, bool lines) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) {
            return std::nullopt;
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) ||
                              (length == 4 && code < 0x10000);
        const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
        const bool lineBreak = code == '\n' || code == '\r' || code == '\t';
        const bool bidi = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || bidi ||
            (control && !(lines && lineBreak))) {
            return std::nullopt;
        }
        i += length;
    }
    return count;
}

std::optional<Refusal> checkTyped(const Parameter& parameter, const std::string& value) {
    if (parameter.maxChars == 0) {
        return std::nullopt;
    }
    const auto characters = typedCharacters(value, parameter.lines);
    if (!characters) {
        return refusal("El campo " + parameter.name + " tiene caracteres no admitidos");
    }
    if (*characters > parameter.maxChars) {
        return refusal("El campo " + parameter.name + " admite como mucho " +
                       std::to_string(parameter.maxChars) + " caracteres");
    }
    return std::nullopt;
}

// A text value (query or form) against its declaration.
std::optional<Refusal> checkText(const Parameter& parameter, const std::string& value) {
    switch (parameter.value) {
        case Value::Number:
            if (!isNumber(value)) {
                return refusal("El parámetro " + parameter.name + " debe ser un número");
            }
            break;
        case Value::Flag:
            if (value != "true" && value != "false") {
                return refusal("El parámetro " + parameter.name + " debe ser true o false");
            }
            break;
        case Value::File:
            return refusal("El campo " + parameter.name + " debe ser un archivo");
        case Value::Text:
            return checkTyped(parameter, value);
        case Value::Any:
            break;
    }
    return std::nullopt;
}

// Presence is all that counts here: "a=" satisfies a required Text parameter with an empty value.
// `where` carries the Spanish article and noun for the message, such as "el campo".
std::optional<Refusal> missingRequired(const std::vector<Parameter>& parameters,
                                       const Arguments& arguments, const char* where) {
    for (const auto& parameter : parameters) {
        if (!parameter.optional && !arguments.has(parameter.name)) {
            return refusal(std::string("Falta ") + where + " " + parameter.name);
        }
    }
    return std::nullopt;
}

// Name-value pairs of "a=1&b=two" in order, decoded.
std::vector<std::pair<std::string, std::string>> pairsOf(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = std::min(text.find('&', start), text.size());
        const std::string piece = text.substr(start, end - start);
        const auto equals = piece.find('=');
        // Splitting comes before decoding, so an encoded %26 or %3D stays part of a name or value.
        // The flag `true` turns "+" into a space. A piece without "=" becomes a name with an empty
        // value.
        pairs.emplace_back(httplib::detail::decode_url(piece.substr(0, equals), true),
                           equals == std::string::npos
                               ? std::string()
                               : httplib::detail::decode_url(piece.substr(equals + 1), true));
        start = end + 1;
    }
    return pairs;
}

std::optional<Refusal> takePairs(const std::vector<std::pair<std::string, std::string>>& pairs,
                                 const std::vector<Parameter>& parameters, Arguments& arguments,
                                 const char* where) {
    std::set<std::string> seen;
    for (const auto& [name, value] : pairs) {
        const Parameter* parameter = declared(parameters, name);
        if (parameter == nullptr) {
            return refusal(std::string("Esta operación no admite ") + where + " " + name);
        }
        // Names are already decoded here, so "a=1&%61=2" counts as a repetition.
        if (!seen.insert(name).second) {
            return refusal(std::string("Se repite ") + where + " " + name);
        }
        if (auto refused = checkText(*parameter, value)) {
            return refused;
        }
        arguments.setText(name, value);
    }
    return std::nullopt;
}

std::optional<Refusal> takeJson(const std::string& body, const std::vector<Parameter>& fields,
                                Arguments& arguments) {
    auto parsed = parseBoundedJson(body);
    if (!parsed || !parsed->is_object()) {
        return refusal("El cuerpo debe ser un objeto JSON de tamaño razonable");
    }
    Json& document = *parsed;
    for (const auto& [name, value] : document.items()) {
        const Parameter* field = declared(fields, name);
        if (field == nullptr) {
            return refusal("Esta operación no admite el campo " + name);
        }
        if (value.is_null()) {
            continue;
        }
        bool fits = false;
        std::string text;
        switch (field->value) {
            case Value::Text:
                fits = value.is_string();
                text = fits ? value.get<std::string>() : std::string();
                break;
            case Value::Number:
                fits = value.is_number_unsigned() ||
                       (value.is_number_integer() && value.get<std::int64_t>() >= 0);
                text = fits ? value.dump() : std::string();
                fits = fits && isNumber(text);
                break;
            case Value::Flag:
                fits = value.is_boolean();
                text = fits && value.get<bool>() ? "true" : "false";
                break;
            case Value::Any:
                fits = true;
                text = value.dump();
                break;
            case Value::File:
                fits = false;
                break;
        }
        if (!fits) {
            return refusal("El campo " + name + " no tiene el tipo esperado");
        }
        if (auto refused = checkTyped(*field, text)) {
            return refused;
        }
        arguments.setText(name, std::move(text));
    }
    arguments.setJson(std::move(document));
    return std::nullopt;
}

ReceivedFile* receivedFile(const ReceivedFiles* files, const std::string& name) {
    if (files == nullptr)
        return nullptr;
    const auto found = std::find_if(files->begin(), files->end(),
                                    [&](const auto& file) { return file.first == name; });
    return found == files->end() ? nullptr : found->second.get();
}

std::optional<Refusal> takeMultipart(const httplib::Request& request,
                                     const std::vector<Parameter>& fields, Arguments& arguments,
                                     const ReceivedFiles* files) {
    std::set<std::string> seen;
    for (const auto& [name, part] : request.files) {
        const Parameter* field = declared(fields, name);
        if (field == nullptr) {
            return refusal("Esta operación no admite el campo " + name);
        }
        if (!seen.insert(name).second) {
            return refusal("Se repite el campo " + name);
        }
        if (field->value == Value::File) {
            ReceivedFile* received = receivedFile(files, name);
            if (part.filename.empty() || received == nullptr) {
                return refusal("El campo " + name + " debe ser un archivo");
            }
            arguments.setFile(name, {part.filename, part.content_type, received});
            arguments.setText(name, part.filename);
            continue;
        }
        if (!part.filename.empty()) {
            return refusal("El campo " + name + " no puede ser un archivo");
        }
        if (auto refused = checkText(*field, part.content)) {
            return refused;
        }
        arguments.setText(name, part.content);
    }
    return std::nullopt;
}

std::optional<Refusal> takeBody(const OperationDeclaration& declaration,
                                const httplib::Request& request, Arguments& arguments,
                                const ReceivedFiles* files) {
    const bool hasContentType = request.has_header("Content-Type");
    const std::string type = mediaType(request.get_header_value("Content-Type"));
    switch (declaration.body) {
        case BodyKind::None:
            if (!request.body.empty() || !request.files.empty()) {
                return refusal("Esta operación no lleva cuerpo");
            }
            if (hasContentType && type != "application/json") {
                return refusal("Tipo de contenido no admitido: " + type);
            }
            return std::nullopt;
        case BodyKind::Json:
            if (type != "application/json") {
                return refusal("Esta operación espera un cuerpo application/json");
            }
            return takeJson(request.body, declaration.fields, arguments);
        case BodyKind::Form:
            if (type == "application/x-www-form-urlencoded") {
                return takePairs(pairsOf(request.body), declaration.fields, arguments, "el campo");
            }
            if (type == "multipart/form-data") {
                return takeMultipart(request, declaration.fields, arguments, files);
            }
            return refusal("Esta operación espera un formulario");
    }
    return std::nullopt;
}

}  // namespace

bool Arguments::has(const std::string& name) const {
    return texts_.count(name) != 0;
}

std::string Arguments::text(const std::string& name) const {
    const auto it = texts_.find(name);
    return it == texts_.end() ? std::string() : it->second;
}

std::int64_t Arguments::number(const std::string& name, std::int64_t fallback) const {
    const auto it = texts_.find(name);
    // isNumber has checked the range, so stoll cannot throw here.
    return it == texts_.end() || !isNumber(it->second) ? fallback : std::stoll(it->second);
}

bool Arguments::flag(const std::string& name, bool fallback) const {
    const auto it = texts_.find(name);
    return it == texts_.end() ? fallback : it->second == "true";
}

// The pointer stays valid as long as these Arguments live; null means that no file came under that
// name.
const Arguments::File* Arguments::file(const std::string& name) const {
    const auto it = files_.find(name);
    return it == files_.end() ? nullptr : &it->second;
}

void OperationRegistry::add(const std::string& operation, OperationDeclaration declaration) {
    declarations_[operation] = std::move(declaration);
}

const OperationDeclaration* OperationRegistry::find(const std::string& operation) const {
    const auto it = declarations_.find(operation);
    return it == declarations_.end() ? nullptr : &it->second;
}

std::optional<Refusal> checkRequest(const OperationDeclaration& declaration,
                                    const httplib::Request& request, Arguments& arguments,
                                    const ReceivedFiles* files) {
    if (!acceptsJson(request.get_header_value("Accept"))) {
        return refusal("Esta operación solo responde JSON");
    }
    const auto question = request.target.find('?');
    const std::string query =
        question == std::string::npos ? std::string() : request.target.substr(question + 1);
    if (auto refused = takePairs(pairsOf(query), declaration.query, arguments, "el parámetro")) {
        return refused;
    }
    if (auto refused = missingRequired(declaration.query, arguments, "el parámetro")) {
        return refused;
    }
    if (auto refused = takeBody(declaration, request, arguments, files)) {
        return refused;
    }
    return missingRequired(declaration.fields, arguments, "el campo");
}

// Status stays 200 and the error list stays empty, the defaults of OperationResult.
OperationResult dataResult(const std::string& dataType, Json data) {
    OperationResult result;
    result.dataType = dataType;
    result.data = std::move(data);
    return result;
}

OperationResult badRequest(const std::string& dataType, const std::string& message) {
    return failedResult(dataType, 400, message);
}

OperationResult failedResult(const std::string& dataType, int status, const std::string& message) {
    OperationResult result;
    result.status = status;
    result.dataType = dataType;
    result.data = nullptr;
    result.errors.push_back({message, status});
    return result;
}

}  // namespace jardin::server
