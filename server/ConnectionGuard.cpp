#include "ConnectionGuard.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace jardin::server {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kScanInterval = std::chrono::milliseconds(100);
// A mark that finds no connection is dropped after this time, so reports for connections that
// ended between two scans do not pile up.
constexpr auto kMarkLifetime = std::chrono::seconds(60);
// The longest request line and the library's read buffer, besides the headers themselves.
constexpr std::uint64_t kRequestLineAndBuffer = 8192 + 2 * 4096;

// Gives the port in host byte order, or -1 for other address families, which matches no real port.
int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    }
    return -1;
}

// This text is compared with the address callers pass in, so both need the same form; an IPv4
// client accepted on an IPv6 socket keeps its ::ffff: prefix.
std::string hostOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text,
                  sizeof text);
    } else {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text,
                  sizeof text);
    }
    return text;
}

// Calls `visit` with each file the process has open.
template <typename Visit>
void forEachOpenFile(Visit visit) {
    DIR* folder = opendir("/proc/self/fd");
    if (!folder) {
        return;
    }
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9') {
            visit(std::atoi(entry->d_name));
        }
    }
    closedir(folder);
}

// The peer of `fd` when it is a connection accepted on `port`.
bool acceptedPeer(int fd, int port, std::string& host, int& peerPort) {
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    // The number may belong to an ordinary file or be closed by now; getsockname then fails and it
    // is skipped.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        portOf(local) != port) {
        return false;
    }
    sockaddr_storage peer{};
    length = sizeof peer;
    // The listening socket has the same local port but no peer, so it is turned away here.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
        return false;
    }
    host = hostOf(peer);
    peerPort = portOf(peer);
    return true;
}

tcp_info tcpInfoOf(int fd) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) {
        return {};
    }
    return info;
}

// Bytes the server has read from the connection so far: what TCP received minus what still waits
// in the socket's queue.
std::uint64_t bytesRead(int fd) {
    int queued = 0;
    if (ioctl(fd, FIONREAD, &queued) != 0) {
        return 0;
    }
    const auto received = static_cast<std::uint64_t>(tcpInfoOf(fd).tcpi_bytes_received);
    return received > static_cast<std::uint64_t>(queued) ? received - queued : 0;
}

// Bytes written to the connection that its client has not taken yet.
std::uint64_t bytesUntaken(int fd) {
    int queued = 0;
    return ioctl(fd, SIOCOUTQ, &queued) == 0 && queued > 0 ? static_cast<std::uint64_t>(queued) : 0;
}

// Bytes of the answer the client has taken so far.
std::uint64_t bytesTaken(int fd) {
    return tcpInfoOf(fd).tcpi_bytes_acked;
}

}  // namespace

bool widenAcceptBacklog(int port, int backlog) {
    bool widened = false;
    forEachOpenFile([&](int fd) {
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        int listening = 0;
        socklen_t flagLength = sizeof listening;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
            portOf(local) == port &&
            getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) == 0 &&
            listening != 0) {
            widened = listen(fd, backlog) == 0 || widened;
        }
    });
    return widened;
}

// thread_ is declared last in the class, so everything watch() uses is constructed before the
// thread starts.
ConnectionGuard::ConnectionGuard(int port, const ServerLimits& limits)
    : port_(port), limits_(limits), thread_([this] { watch(); }) {}

ConnectionGuard::~ConnectionGuard() {
    {
        // Changing the flag under the mutex means watch() cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ConnectionGuard::headersRead(const std::string& address, int port, bool upload) {
    mark(address, port, upload ? Phase::UploadBody : Phase::Body);
}

void ConnectionGuard::requestRead(const std::string& address, int port) {
    mark(address, port, Phase::Handled);
}

void ConnectionGuard::drop(const std::string& address, int port) {
    forEachOpenFile([&](int fd) {
        std::string host;
        int peerPort = 0;
        if (acceptedPeer(fd, port_, host, peerPort) && host == address && peerPort == port) {
            shutdown(fd, SHUT_RDWR);
        }
    });
}

void ConnectionGuard::endIdle() {
    std::lock_guard lock(mutex_);
    forEachOpenFile([&](int fd) {
        std::string host;
        int peerPort = 0;
        if (!acceptedPeer(fd, port_, host, peerPort)) {
            return;
        }
        // Between requests, or before a first one that may never come: nothing more is read.
        shutdown(fd, SHUT_RD);
    });
}

void ConnectionGuard::mark(const std::string& address, int port, Phase phase) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    for (auto& [fd, connection] : connections_) {
        if (connection.address == address && connection.peerPort == port) {
            if (connection.phase == Phase::Handled && phase != Phase::Handled) {
                nextRequest(connection, now);
            }
            if (phase == Phase::UploadBody && connection.phase < phase) {
                connection.progressAt = now;
            }
            if (phase == Phase::Handled) {
                connection.readWhenHandled = bytesRead(fd);
                connection.takenWhenHandled = bytesTaken(fd);
            }
            connection.phase = std::max(connection.phase, phase);
            return;
        }
    }
    auto& pending = marks_[{address, port}];
    pending = {std::max(pending.first, phase), Clock::now()};
}

void ConnectionGuard::nextRequest(Connection& connection, Clock::time_point now) {
    connection.phase = Phase::Headers;
    connection.readSince = now;
    connection.readWhenHandled.reset();
    connection.answering = false;
    connection.idle = false;
}

bool ConnectionGuard::moving(std::uint64_t moved, Connection& connection, Clock::time_point now,
                             std::uint64_t bytes, int seconds) {
    if (moved >= connection.progressBytes + bytes) {
        connection.progressBytes = moved;
        connection.progressAt = now;
        return true;
    }
    return now - connection.progressAt <= std::chrono::seconds(seconds);
}

bool ConnectionGuard::tooSlow(int fd, Connection& connection, Clock::time_point now) {
    if (!connection.readSince) {
        if (connection.phase == Phase::Headers && bytesRead(fd) == 0) {
            return false;  // no worker has read it yet
        }
        connection.readSince = now;
    }
    const auto age = now - *connection.readSince;
    switch (connection.phase) {
        case Phase::Headers:
            // The HTTP library reads headers a buffer at a time and limits only the length of
            // each line; a connection that had it read much more than the headers may hold is a
            // flood.
            return age > std::chrono::seconds(limits_.headerSeconds) ||
                   bytesRead(fd) > limits_.maxHeaderBytes + kRequestLineAndBuffer;
        case Phase::Body:
            return age > std::chrono::seconds(limits_.requestSeconds);
        case Phase::UploadBody:
            return !moving(bytesRead(fd), connection, now, limits_.uploadStallBytes,
                           limits_.uploadStallSeconds);
        case Phase::Handled:
            // Only an answer being written can stall: an operation that takes its time to
            // answer has written nothing yet.
            if (bytesUntaken(fd) == 0) {
                // Nothing being written: the answer is yet to come, or all of it was taken and
                // the connection waits for its next request.
                connection.answering = false;
                if (!connection.readWhenHandled) {
                    connection.readWhenHandled = bytesRead(fd);
                    connection.takenWhenHandled = bytesTaken(fd);
                } else if (bytesRead(fd) > *connection.readWhenHandled) {
                    nextRequest(connection, now);
                    return tooSlow(fd, connection, now);
                }
                connection.idle = bytesTaken(fd) > connection.takenWhenHandled;
                return false;
            }
            if (!connection.answering) {
                connection.answering = true;
                connection.progressBytes = bytesTaken(fd);
                connection.progressAt = now;
            }
            return !moving(bytesTaken(fd), connection, now, limits_.answerStallBytes,
                           limits_.answerStallSeconds);
    }
    return false;
}

void ConnectionGuard::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The wait releases the mutex, which lets reports in between scans, and a stop request
        // ends it early.
        wake_.wait_for(lock, kScanInterval, [this] { return stopping_; });
        if (!stopping_) {
            scan();
        }
    }
}

void ConnectionGuard::scan() {
    const auto now = Clock::now();
    std::map<int, Connection> seen;
    forEachOpenFile([&](int fd) {
        Connection connection;
        if (!acceptedPeer(fd, port_, connection.address, connection.peerPort)) {
            return;
        }
        const auto known = connections_.find(fd);
        if (known != connections_.end() && known->second.address == connection.address &&
            known->second.peerPort == connection.peerPort) {
            connection = known->second;
        } else {
            connection.accepted = now;
            const auto pending = marks_.find({connection.address, connection.peerPort});
            if (pending != marks_.end()) {
                connection.phase = pending->second.first;
                connection.progressAt = pending->second.second;
                marks_.erase(pending);
            }
        }
        seen.emplace(fd, std::move(connection));
    });
    connections_ = std::move(seen);
    std::erase_if(marks_,
                  [&](const auto& mark) { return now - mark.second.second > kMarkLifetime; });

    const auto shut = [&](int fd, Connection& connection) {
        std::string host;
        int peerPort = 0;
        if (acceptedPeer(fd, port_, host, peerPort) && host == connection.address &&
            peerPort == connection.peerPort) {
            // What the client has not taken yet is dropped when the worker closes the socket,
            // instead of waiting in the kernel for a client that reads a few bytes at a time.
            const linger abort{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            shutdown(fd, SHUT_RDWR);
        }
        connection.shut = true;
    };

    std::map<std::string, std::vector<std::pair<int, Connection*>>> byAddress;
    for (auto& [fd, connection] : connections_) {
        if (connection.shut) {
            continue;
        }
        if (tooSlow(fd, connection, now)) {
            shut(fd, connection);
            continue;
        }
        byAddress[connection.address].emplace_back(fd, &connection);
    }
    // Too many at one address: the newest of those still being read go.
    for (auto& [address, list] : byAddress) {
        if (list.size() <= limits_.connectionsPerAddress) {
            continue;
        }
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return a.second->accepted > b.second->accepted;
        });
        // Those kept alive waiting for a next request go first, then the newest being read.
        std::stable_partition(list.begin(), list.end(), [](const auto& entry) {
            return entry.second->phase == Phase::Handled && entry.second->idle;
        });
        std::size_t excess = list.size() - limits_.connectionsPerAddress;
        for (auto& [fd, connection] : list) {
            if (excess == 0) {
                break;
            }
            if (connection->phase != Phase::Handled || connection->idle) {
                shut(fd, *connection);
                --excess;
            }
        }
    }
}

}  // namespace jardin::server
