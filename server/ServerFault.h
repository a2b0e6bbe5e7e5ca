#pragma once

#include <string>

namespace httplib {
struct Response;
}

namespace jardin::server {

// What a test can make an operation's answer go wrong with (DemoServer::setFault). The operation
// itself does not run while its fault is set, but for LateAnswer.
enum class ServerFault {
    None,
    RefuseConnection,  // the connection is shut as soon as the request is read, unanswered
    NoAnswer,       // the request is held unanswered until the fault is changed or the server stops
    Unauthorized,   // 401 with an envelope error
    ServerError,    // 500 with an envelope error
    TruncatedBody,  // 200 whose body stops halfway: the connection closes before Content-Length
    MalformedJson,  // 200 with a body that is not JSON
    WrongShapeJson,   // 200 with an envelope whose data is a list of numbers
    EmptyOperations,  // 200 with {"operations":[]}
    OversizedBody,    // 200 with a 20 MB envelope
    // The operation runs and is stored, but its answer is held until the fault is changed or the
    // server stops and then never written: the connection is shut.
    LateAnswer,
};

// The fault's name as tests print it ("RefuseConnection").
const char* faultName(ServerFault fault);

// Bytes of the OversizedBody answer.
inline constexpr std::size_t kOversizedBodyBytes = 20u << 20;

// Writes the answer of a fault that is answered with HTTP (every fault but None,
// RefuseConnection, NoAnswer and LateAnswer).
void answerFault(ServerFault fault, const std::string& operation, httplib::Response& response);

}  // namespace jardin::server
