#include "ServerFault.h"

#include <httplib.h>

#include <memory>

#include "Envelope.h"

namespace jardin::server {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

std::string envelopeText(const std::string& operation, const Json& data) {
    return makeEnvelope(operation, data, {}).dump();
}

// An envelope with no data, padded with a text field up to kOversizedBodyBytes; built once.
const std::string& oversizedBody() {
    // The filler takes up whatever head and tail leave, so the total is exact: 20971520 bytes less
    // 28 and 2 gives 20971490 letters. The result is still valid JSON, so size is the one unusual
    // thing about it.
    static const std::string body = [] {
        const std::string head = R"({"operations":[],"relleno":")";
        const std::string tail = R"("})";
        return head + std::string(kOversizedBodyBytes - head.size() - tail.size(), 'x') + tail;
    }();
    return body;
}

}  // namespace

const char* faultName(ServerFault fault) {
    switch (fault) {
        case ServerFault::None:
            return "None";
        case ServerFault::RefuseConnection:
            return "RefuseConnection";
        case ServerFault::NoAnswer:
            return "NoAnswer";
        case ServerFault::Unauthorized:
            return "Unauthorized";
        case ServerFault::ServerError:
            return "ServerError";
        case ServerFault::TruncatedBody:
            return "TruncatedBody";
        case ServerFault::MalformedJson:
            return "MalformedJson";
        case ServerFault::WrongShapeJson:
            return "WrongShapeJson";
        case ServerFault::EmptyOperations:
            return "EmptyOperations";
        case ServerFault::OversizedBody:
            return "OversizedBody";
        case ServerFault::LateAnswer:
            return "LateAnswer";
    }
    return "?";
}

void answerFault(ServerFault fault, const std::string& operation, httplib::Response& response) {
    response.status = 200;
    switch (fault) {
        case ServerFault::Unauthorized:
        case ServerFault::ServerError: {
            const int status = fault == ServerFault::Unauthorized ? 401 : 500;
            response.status = status;
            if (status == 401) {
                response.set_header("WWW-Authenticate", "Bearer");
            }
            const std::string message =
                status == 401 ? "Sesión no válida o expirada" : "Fallo simulado del servidor";
            response.set_content(makeEnvelope(operation, nullptr, {{message, status}}).dump(),
                                 kJson);
            return;
        }
        case ServerFault::TruncatedBody: {
            // The whole length is announced, half of it is sent, then the connection closes.
            auto body = std::make_shared<std::string>(envelopeText(operation, Json::object()));
            response.set_content_provider(
                body->size(), kJson,
                [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    const std::size_t half = body->size() / 2;
                    if (offset < half) {
                        sink.write(body->data() + offset, half - offset);
                        return true;
                    }
                    return false;
                });
            return;
        }
        case ServerFault::MalformedJson:
            response.set_content(R"({"operations":[{"dataType":")" + operation + R"(","errors":[)",
                                 kJson);
            return;
        case ServerFault::WrongShapeJson:
            response.set_content(envelopeText(operation, Json::array({1, 2, 3})), kJson);
            return;
        case ServerFault::EmptyOperations:
            response.set_content(R"({"operations":[]})", kJson);
            return;
        case ServerFault::OversizedBody:
            response.set_content(oversizedBody(), kJson);
            return;
        case ServerFault::None:
        case ServerFault::RefuseConnection:
        case ServerFault::NoAnswer:
        case ServerFault::LateAnswer:
            return;
    }
}

}  // namespace jardin::server
