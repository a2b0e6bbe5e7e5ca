#pragma once

#include <QDeadlineTimer>
#include <functional>

#include "TestPlatform.h"
#include "services/WebClient.h"

#ifdef JARDIN_HAS_DEMO_SERVER
#include "DemoBackend.h"
#endif

namespace jardin::test {

// Where a server's count of answered requests comes to rest (`answered` reads it:
// DemoBackend::answered(), DemoServer::answeredCount() or StubHttpServer::answered). Runs frames
// until the web client has no request in flight and the count has reached `atLeast`, both still so
// a few frames later, and returns the count then; -1 when that does not happen within the time-out.
//
// Compare the result exactly with the number of requests that should have been answered: a request
// that went out and should not have is counted too, and an answer that arrives late has been
// written by the server and handled by the client by the time this returns.
//
//   QCOMPARE(settledAnswers(*platform, [&] { return stub.answered; }, 3), 3);
inline int settledAnswers(TestPlatform& platform, const std::function<int()>& answered, int atLeast,
                          int timeoutMs = 10000) {
    const auto quiet = [&] { return WebClient::inFlight() == 0 && answered() >= atLeast; };
    const QDeadlineTimer deadline(timeoutMs);
    while (platform.waitFor(quiet, static_cast<int>(deadline.remainingTime()))) {
        const int count = answered();
        platform.tick(3);  // a request that goes out a frame late is in flight by now
        if (quiet() && answered() == count)
            return count;
    }
    return -1;
}

#ifdef JARDIN_HAS_DEMO_SERVER
// The same for a demo server, or the one of a DemoBackend.
inline int settledAnswers(TestPlatform& platform, const server::DemoServer& server, int atLeast,
                          int timeoutMs = 10000) {
    return settledAnswers(
        platform, [&server] { return server.answeredCount(); }, atLeast, timeoutMs);
}
inline int settledAnswers(TestPlatform& platform, const DemoBackend& backend, int atLeast,
                          int timeoutMs = 10000) {
    return settledAnswers(
        platform, [&backend] { return backend.answered(); }, atLeast, timeoutMs);
}
#endif

}  // namespace jardin::test
