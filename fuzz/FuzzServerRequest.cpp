// The demo server's request readers: query and URL-encoded form pairs, multipart form parts and
// JSON bodies, checked against an operation's declaration as the dispatcher does.
//
// Input: one byte picking the declaration, then newline-separated lines: the target
// ("/api/post?fromdate=1&amount=2"), Content-Type, Accept, and the body (the rest). For a
// multipart Content-Type the body holds the parts, separated by \x1e; a part is name, file name,
// content type and content, separated by \x1f.

#include <httplib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "operations/Operation.h"

namespace {

using namespace jardin::server;

const std::array<OperationDeclaration, 6>& declarations() {
    static const std::array<OperationDeclaration, 6> all{{
        {.method = "GET", .query = {{"fromdate", Value::Number}, {"amount", Value::Number}}},
        {.method = "GET", .query = {{"read", Value::Flag}, {"id", Value::Number, kOptional}}},
        {.method = "POST",
         .body = BodyKind::Json,
         .fields = {{"email"}, {"password"}, {"remember", Value::Flag, kOptional}}},
        {.method = "POST",
         .body = BodyKind::Json,
         .fields = {{"filters", Value::Any}, {"id", Value::Number, kOptional}}},
        {.method = "POST",
         .body = BodyKind::Form,
         .fields = {{"ConversationId", Value::Number},
                    {"text"},
                    {"urgent", Value::Flag, kOptional},
                    {"file", Value::File, kOptional}}},
        {.method = "DELETE", .query = {{"id", Value::Number}}},
    }};
    return all;
}

// The next piece of `rest` up to `separator` (all of it when there is none).
std::string_view take(std::string_view& rest, char separator) {
    const auto end = rest.find(separator);
    const std::string_view piece = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return piece;
}

void addParts(httplib::Request& request, std::string_view body) {
    while (!body.empty()) {
        std::string_view part = take(body, '\x1e');
        httplib::MultipartFormData file;
        file.name = take(part, '\x1f');
        file.filename = take(part, '\x1f');
        file.content_type = take(part, '\x1f');
        file.content = part;
        request.files.emplace(file.name, file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const OperationDeclaration& declaration = declarations()[data[0] % declarations().size()];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    httplib::Request request;
    request.method = declaration.method;
    request.target = take(rest, '\n');
    const std::string_view contentType = take(rest, '\n');
    if (!contentType.empty())
        request.set_header("Content-Type", std::string(contentType));
    request.set_header("Accept", std::string(take(rest, '\n')));
    if (contentType.find("multipart/form-data") != std::string_view::npos)
        addParts(request, rest);
    else
        request.body = rest;

    Arguments arguments;
    if (!checkRequest(declaration, request, arguments))
        for (const auto& parameter : declaration.fields) {
            (void)arguments.text(parameter.name);
            if (parameter.value == Value::Number)
                (void)arguments.number(parameter.name);
            (void)arguments.file(parameter.name);
        }
    return 0;
}
