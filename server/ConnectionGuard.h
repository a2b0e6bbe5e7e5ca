#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ServerLimits.h"

namespace jardin::server {

// Watches the connections the server accepted on its port and shuts down those that read too
// slowly (headers after `headerSeconds`, the whole request after `requestSeconds`, an upload's
// body when it stalls: fewer than `uploadStallBytes` within `uploadStallSeconds`), whose client
// reads an answer too slowly (fewer than `answerStallBytes` taken within `answerStallSeconds`),
// that send far more header bytes than `maxHeaderBytes`, or that exceed the connections allowed to
// one address, so that no client holds a worker or memory for long. The deadlines count from the
// first byte the server read: a connection still waiting for a worker is not cut for its wait.
// The HTTP library offers neither a per-request deadline nor a per-address limit, so the guard
// finds the accepted sockets itself: the process's sockets whose local port is the server's and
// that have a peer. A connection is identified by its socket and its peer, so a reused socket
// number is never taken for an earlier connection. A kept-alive connection is watched request by
// request: each one's deadlines count from its own first byte, and between requests the
// connection is idle, which the HTTP library ends after its keep-alive time-out; idle ones are the
// first to go when an address holds too many.
class ConnectionGuard {
  public:
    ConnectionGuard(int port, const ServerLimits& limits);
    ~ConnectionGuard();
    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

    // The request of the connection from `address`:`port` has its headers (an upload's when
    // `upload`) / its whole body.
    void headersRead(const std::string& address, int port, bool upload = false);
    void requestRead(const std::string& address, int port);
    // Shuts the connection from `address`:`port` at once, leaving its request unanswered.
    void drop(const std::string& address, int port);
    // At stop: ends the reading side of every connection, so that one kept alive waiting for its
    // next request (or for a first one) lets its worker go now; an answer being written still
    // goes out.
    void endIdle();

  private:
    enum class Phase { Headers, Body, UploadBody, Handled };
    struct Connection {
        std::string address;
        int peerPort = 0;
        std::chrono::steady_clock::time_point accepted;
        // When the guard first saw that the server had read from it; unset while it waits.
        std::optional<std::chrono::steady_clock::time_point> readSince;
        Phase phase = Phase::Headers;
        bool shut = false;
        // Bytes read when its latest request was handled: more read after its answer went out
        // are the next request of a kept-alive connection, whose deadlines count from then.
        std::optional<std::uint64_t> readWhenHandled;
        std::uint64_t takenWhenHandled = 0;
        bool idle = false;  // its answer was all taken; it waits for a next request
        // An upload's or an answer's progress: bytes moved when it last moved enough, and when.
        bool answering = false;
        std::uint64_t progressBytes = 0;
        std::chrono::steady_clock::time_point progressAt;
    };

    // Whether `moved` (bytes read of an upload, or taken of an answer) grew by at least `bytes`
    // within `seconds` of the connection's last progress.
    static bool moving(std::uint64_t moved, Connection& connection,
                       std::chrono::steady_clock::time_point now, std::uint64_t bytes, int seconds);
    // A kept-alive connection began its next request: its deadlines count from now.
    static void nextRequest(Connection& connection, std::chrono::steady_clock::time_point now);
    // Whether the connection is too slow or floods the server.
    bool tooSlow(int fd, Connection& connection, std::chrono::steady_clock::time_point now);

    using Peer = std::pair<std::string, int>;

    void watch();
    void scan();
    void mark(const std::string& address, int port, Phase phase);

    const int port_;
    const ServerLimits limits_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<int, Connection> connections_;  // by socket
    // Phases reported before the scan saw the connection, with when they were reported.
    std::map<Peer, std::pair<Phase, std::chrono::steady_clock::time_point>> marks_;
    std::thread thread_;
};

// Lets the kernel hold `backlog` connections to `port` that the server has not accepted yet. The
// HTTP library asks for 5: past that, the kernel drops a new connection's first packet, and its
// client tries again only a second or more later. False when no socket of the process listens on
// `port`.
bool widenAcceptBacklog(int port, int backlog);

}  // namespace jardin::server
