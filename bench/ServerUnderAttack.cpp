// The demo server under a hostile set: each scenario starts a fresh jardin-server process, runs one
// attack over raw loopback sockets and reports the server's memory peak (VmHWM) and, where it
// matters, the answer time of a legitimate login sent meanwhile.
//
//   bench-server-under-attack [--server PATH] [--bomb-kib N] [--flood N] [--load-seconds N]
//                             [scenario...]
//
// Scenarios: siege (200 slow sockets and a gzip body bomb, with a login timed meanwhile), siege200
// (200 slow sockets from 200 addresses, with logins timed meanwhile), bomb, chunked, headers,
// ranges, guessing, guess-flood (parallel guesses at one account, then a flood of failures at
// others from 520 addresses), deep-json, load (a steady legitimate load for --load-seconds, 120 by
// default; its memory growth per minute), slow-readers (parallel uploads and slow readers of a
// large stored file), quota (one family uploading as fast as it can). Attackers connect from
// 127.0.0.2, 127.0.0.3 and 127.0.1.x onwards, the legitimate client from 127.0.0.1, as distinct
// hosts would.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Median.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct ServerProcess {
    pid_t pid = -1;
    int port = 0;

    bool start(const std::string& executable, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {executable, "--port", "0", "--db", ":memory:", "--quiet"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0)
            return false;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execv(executable.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        const auto colon = line.rfind(':');
        port = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
        return port > 0;
    }

    bool alive() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

    long peakKiB() const { return statusKiB("VmHWM:"); }
    long residentKiB() const { return statusKiB("VmRSS:"); }

    long statusKiB(const std::string& wanted) const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string key;
        while (status >> key) {
            long value = 0;
            if (key == wanted && status >> value)
                return value;
        }
        return -1;
    }

    void stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
            pid = -1;
        }
    }
    ~ServerProcess() { stop(); }
};

// `receiveBuffer` (bytes; 0 = the system's) makes a client that takes an answer only as fast as it
// reads it.
int connectFrom(const char* source, int port, int receiveBuffer = 0) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Gives up when the server has not taken any bytes for two seconds.
bool sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, 2000) <= 0 || (p.revents & (POLLERR | POLLHUP)))
            return false;
        const ssize_t n =
            send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until the server closes or `timeoutMs` passes; returns what arrived.
// Reads one answer: up to the end its Content-Length gives, or until the server closes (the
// server keeps connections alive, so an answer is not followed by a close).
std::string readAnswer(int fd, int timeoutMs, std::size_t keep = 4096,
                       std::size_t* total = nullptr) {
    std::string answer, head;
    std::size_t count = 0;
    std::size_t expected = 0;  // head and body, once the head is in
    const auto start = Clock::now();
    char buffer[65536];
    while (msSince(start) < timeoutMs && (expected == 0 || count < expected)) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        count += static_cast<std::size_t>(n);
        if (answer.size() < keep)
            answer.append(buffer,
                          std::min<std::size_t>(static_cast<std::size_t>(n), keep - answer.size()));
        if (expected == 0 && head.size() < 65536) {
            head.append(buffer, static_cast<std::size_t>(n));
            const auto end = head.find("\r\n\r\n");
            const auto length = head.find("\r\nContent-Length: ");
            if (end != std::string::npos && length != std::string::npos && length < end)
                expected = end + 4 + std::strtoull(head.c_str() + length + 18, nullptr, 10);
        }
    }
    if (total)
        *total = count;
    return answer;
}

int statusOf(const std::string& answer) {
    return answer.rfind("HTTP/1.", 0) == 0 && answer.size() > 12 ? std::atoi(answer.c_str() + 9)
                                                                 : 0;
}

std::string loginRequest(const std::string& password,
                         const std::string& email = "familia.gomez@jardin.demo") {
    const std::string body = R"({"email":")" + email + R"(","password":")" + password + R"("})";
    return "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
           "Accept: text/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Milliseconds until a legitimate login from 127.0.0.1 is answered with a token; -1 when it is
// not within `timeoutMs`.
double timedLogin(int port, int timeoutMs = 20000,
                  const std::string& email = "familia.gomez@jardin.demo") {
    const auto start = Clock::now();
    const int fd = connectFrom("127.0.0.1", port);
    if (fd < 0)
        return -1;
    sendAll(fd, loginRequest("jardin123", email));
    const std::string answer = readAnswer(fd, timeoutMs);
    close(fd);
    return answer.find("\"jwt\":\"ey") != std::string::npos ? msSince(start) : -1;
}

std::string gzipOfZeros(std::size_t compressedTarget) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> zeros(1 << 20, '0');
    std::string out;
    std::vector<unsigned char> buffer(1 << 16);
    while (out.size() < compressedTarget) {
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(zeros.size());
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, Z_NO_FLUSH);
            out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    int result = Z_OK;
    do {
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        result = deflate(&z, Z_FINISH);
        out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
    } while (result != Z_STREAM_END);
    deflateEnd(&z);
    return out;
}

struct Settings {
    std::string server = JARDIN_SERVER_EXECUTABLE;
    std::size_t bombKiB = 1024;
    int floodFailures = 10000;
    int loadSeconds = 120;
};

// "127.0.1.1" for 0, onwards: one loopback address per attacker.
std::string attackerAddress(int index) {
    return "127.0." + std::to_string(1 + index / 250) + "." + std::to_string(1 + index % 250);
}

// One request of a legitimate client: `token` empty sends none.
std::string httpRequest(const std::string& method, const std::string& target,
                        const std::string& token, const std::string& contentType = {},
                        const std::string& body = {}) {
    std::string request = method + " " + target + "\r\nHost: 127.0.0.1\r\nAccept: text/json\r\n";
    request.replace(request.find("\r\n"), 2, " HTTP/1.1\r\n");
    if (!token.empty())
        request += "Authorization: Bearer " + token + "\r\n";
    if (!contentType.empty())
        request += "Content-Type: " + contentType + "\r\n";
    if (!body.empty() || method == "POST")
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return request + "\r\n" + body;
}

// Sends `request` from `source` and returns the answer (its first `keep` bytes).
std::string exchange(const char* source, int port, const std::string& request,
                     int timeoutMs = 20000, std::size_t keep = 65536) {
    const int fd = connectFrom(source, port);
    if (fd < 0)
        return {};
    sendAll(fd, request);
    std::string answer = readAnswer(fd, timeoutMs, keep);
    close(fd);
    return answer;
}

// The text of the first JSON member `"name":"..."` of an answer.
std::string memberText(const std::string& answer, const std::string& name) {
    const std::string key = "\"" + name + "\":\"";
    const auto start = answer.find(key);
    if (start == std::string::npos)
        return {};
    const auto from = start + key.size();
    return answer.substr(from, answer.find('"', from) - from);
}

std::string signIn(int port, const std::string& email, const char* source = "127.0.0.1") {
    return memberText(exchange(source, port, loginRequest("jardin123", email)), "jwt");
}

// The id of the user's first conversation, for messages with a file.
std::string firstConversation(int port, const std::string& token, const char* source) {
    const std::string answer =
        exchange(source, port,
                 httpRequest("GET", "/api/conversation?date=639000000000000000&amount=20", token));
    const auto id = answer.find("\"id\":");
    return id == std::string::npos ? std::string()
                                   : std::to_string(std::atol(answer.c_str() + id + 5));
}

// A message with a JPEG file of `bytes` bytes, as the app sends one.
std::string messageWithFile(const std::string& token, const std::string& conversation,
                            std::size_t bytes) {
    const std::string boundary = "jardinBenchBoundary7Q";
    std::string file = "\xFF\xD8\xFF\xE0";
    file.resize(bytes, 'j');
    const auto field = [&](const std::string& name, const std::string& value) {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
               "\"\r\n\r\n" + value + "\r\n";
    };
    const std::string body =
        field("ConversationId", conversation) + field("Message", "Foto") +
        field("CreationDate", "638000000000000000") + "--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"File\"; filename=\"foto.jpg\"\r\n"
        "Content-Type: image/jpeg\r\n\r\n" +
        file + "\r\n--" + boundary + "--\r\n";
    return httpRequest("POST", "/api/conversation/message", token,
                       "multipart/form-data; boundary=" + boundary, body);
}

void siege(const Settings& settings, ServerProcess& server) {
    const double calm = timedLogin(server.port);
    std::vector<int> slow;
    for (int i = 0; i < 200; ++i) {
        const int fd = connectFrom("127.0.0.2", server.port);
        if (fd >= 0 && sendAll(fd, "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"))
            slow.push_back(fd);
    }
    bool trickling = true;
    std::thread trickle([&] {
        while (trickling) {
            for (const int fd : slow)
                send(fd, "X", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });
    const std::string bomb = gzipOfZeros(settings.bombKiB * 1024);
    int bombStatus = 0;
    std::thread bomber([&] {
        const int fd = connectFrom("127.0.0.3", server.port);
        if (fd < 0)
            return;
        sendAll(fd,
                "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                "Content-Encoding: gzip\r\nContent-Length: " +
                    std::to_string(bomb.size()) + "\r\n\r\n");
        sendAll(fd, bomb);
        bombStatus = statusOf(readAnswer(fd, 30000));
        close(fd);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double attacked = timedLogin(server.port);
    bomber.join();
    trickling = false;
    trickle.join();
    for (const int fd : slow)
        close(fd);
    std::printf(
        "siege: login %.1f ms calm, %.1f ms under 200 slow sockets and a %zu KiB gzip bomb "
        "(-1 = no answer in 20 s); bomb answered %d\n",
        calm, attacked, bomb.size() / 1024, bombStatus);
}

void bomb(const Settings& settings, ServerProcess& server) {
    const std::string bytes = gzipOfZeros(settings.bombKiB * 1024);
    const auto start = Clock::now();
    const int fd = connectFrom("127.0.0.3", server.port);
    sendAll(fd,
            "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
            "Content-Encoding: gzip\r\nContent-Length: " +
                std::to_string(bytes.size()) + "\r\n\r\n");
    sendAll(fd, bytes);
    const int status = statusOf(readAnswer(fd, 60000));
    close(fd);
    std::printf("bomb: a %zu KiB gzip body answered %d after %.0f ms\n", bytes.size() / 1024,
                status, msSince(start));
}

void chunked(const Settings&, ServerProcess& server) {
    const int fd = connectFrom("127.0.0.2", server.port);
    sendAll(fd,
            "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
            "Transfer-Encoding: chunked\r\n\r\n");
    const std::string chunk = "100000\r\n" + std::string(0x100000, ' ') + "\r\n";
    int sentMiB = 0;
    for (; sentMiB < 256 && sendAll(fd, chunk); ++sentMiB) {
    }
    sendAll(fd, "0\r\n\r\n");
    const int status = statusOf(readAnswer(fd, 10000));
    close(fd);
    std::printf("chunked: %d MiB sent before the server stopped reading; answered %d\n", sentMiB,
                status);
}

void headers(const Settings&, ServerProcess& server) {
    const int fd = connectFrom("127.0.0.2", server.port);
    sendAll(fd, "GET /api/notifications/read?read=false HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    int sent = 0;
    std::string block;
    for (int i = 0; i < 1000; ++i)
        block += "X-Filler-" + std::to_string(i) + ": " + std::string(100, 'a') + "\r\n";
    const auto start = Clock::now();
    for (; sent < 2000 && msSince(start) < 8000 && sendAll(fd, block); ++sent) {
    }
    sendAll(fd, "\r\n");
    const int status = statusOf(readAnswer(fd, 10000));
    close(fd);
    std::printf("headers: %d000 header lines sent; answered %d\n", sent, status);
}

void ranges(const Settings&, ServerProcess& server) {
    std::string list;
    for (int i = 0; i < 2000; ++i)
        list += (i ? "," : "") + std::string("0-");
    const int fd = connectFrom("127.0.0.2", server.port);
    sendAll(fd, "GET /media/picture-01.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=" + list +
                    "\r\n\r\n");
    std::size_t total = 0;
    const int status = statusOf(readAnswer(fd, 30000, 4096, &total));
    close(fd);
    std::printf("ranges: a %zu-byte request with 2000 ranges got %zu bytes back (status %d)\n",
                list.size() + 80, total, status);
}

void guessing(const Settings&, ServerProcess& server) {
    int guesses = 0, throttled = 0;
    const auto start = Clock::now();
    while (msSince(start) < 3000) {
        const int fd = connectFrom("127.0.0.2", server.port);
        sendAll(fd, loginRequest("guess" + std::to_string(guesses)));
        const std::string answer = readAnswer(fd, 5000);
        close(fd);
        ++guesses;
        throttled += answer.find("Demasiados intentos") != std::string::npos ? 1 : 0;
    }
    std::printf(
        "guessing: %.0f wrong passwords for one account answered per second, %d of %d "
        "throttled; then a login of another account from another address takes %.1f ms "
        "(-1 = refused)\n",
        guesses / 3.0, throttled, guesses,
        timedLogin(server.port, 20000, "maestra.ana@jardin.demo"));
}

// A steady mix of what the app asks (sign-ins and outs, lists, pictures, new posts) from 48 phones
// at 150 requests a second; the server's resident memory is sampled throughout and its growth per
// minute fitted over the part after the first fifth (the warm-up).
void load(const Settings& settings, ServerProcess& server) {
    constexpr int kClients = 48;
    const std::string family = "familia.gomez@jardin.demo";
    const std::string token = signIn(server.port, family);
    const std::vector<std::string> reads = {"/api/post?fromdate=639000000000000000&amount=20",
                                            "/api/gallery?fromDate=639000000000000000&amount=20",
                                            "/api/conversation?date=639000000000000000&amount=20",
                                            "/api/notifications/read?read=false",
                                            "/api/calendar?month=5&year=2024",
                                            "/media/thumb-picture-02.jpg"};
    std::atomic<bool> running = true;
    std::atomic<long> answered = 0, failed = 0;
    // Each client is a phone at an address of its own; one request in ten signs in, the next
    // signs that session out again, as a family leaving the app does.
    const auto client = [&](int number) {
        const std::string source = "127.0.1." + std::to_string(number + 1);
        const auto period = std::chrono::microseconds(kClients * 1000000 / 150);
        auto next = Clock::now();
        std::string session;
        for (long i = number; running; i += kClients) {
            std::string request;
            if (i % 10 == 0)
                request = loginRequest("jardin123", family);
            else if (i % 10 == 1 && !session.empty())
                request = httpRequest("POST", "/api/logout", session, "application/json", "{}");
            else if (i % 10 == 5)
                request = httpRequest("POST", "/api/parent/post/create", token,
                                      "application/x-www-form-urlencoded",
                                      "Title=Paseo&Description=Fuimos+al+parque+" +
                                          std::to_string(i) + "&CreationTime=638000000000000000");
            else
                request =
                    httpRequest("GET", reads[static_cast<std::size_t>(i) % reads.size()], token);
            const std::string answer =
                exchange(source.c_str(), server.port, request, 5000, i % 10 == 0 ? 4096 : 64);
            (statusOf(answer) == 200 ? answered : failed)++;
            if (i % 10 == 0)
                session = memberText(answer, "jwt");
            next += period;
            std::this_thread::sleep_until(next);
        }
    };
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back(client, i);
    std::vector<std::pair<double, double>> samples;  // seconds, MiB
    const auto start = Clock::now();
    while (msSince(start) < settings.loadSeconds * 1000.0) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        samples.emplace_back(msSince(start) / 1000, server.residentKiB() / 1024.0);
    }
    running = false;
    for (auto& thread : clients)
        thread.join();
    const std::vector<std::pair<double, double>> steady(samples.begin() + samples.size() / 5,
                                                        samples.end());
    double meanT = 0, meanM = 0;
    for (const auto& [t, m] : steady) {
        meanT += t / steady.size();
        meanM += m / steady.size();
    }
    double covariance = 0, variance = 0;
    for (const auto& [t, m] : steady) {
        covariance += (t - meanT) * (m - meanM);
        variance += (t - meanT) * (t - meanT);
    }
    std::printf(
        "load: %d s at %.0f requests/s (%ld answered 200, %ld not); resident %.1f MiB after the "
        "warm-up, %.1f MiB at the end; growth %.2f MiB per minute\n",
        settings.loadSeconds, (answered + failed) / (msSince(start) / 1000), answered.load(),
        failed.load(), steady.empty() ? 0 : steady.front().second,
        steady.empty() ? 0 : steady.back().second, variance > 0 ? 60 * covariance / variance : 0);
}

// 24 uploads of 31 MiB at once, from four families, while 48 clients read one stored 31 MiB file
// slowly (64 KiB every 100 ms).
void slowReaders(const Settings&, ServerProcess& server) {
    constexpr std::size_t kFileBytes = 31 * 1024 * 1024;
    const std::vector<std::string> families = {
        "familia.gomez@jardin.demo", "familia.perez@jardin.demo", "familia.rojas@jardin.demo",
        "familia.rojas.verde@jardin.demo"};
    std::vector<std::string> uploads;
    for (const auto& family : families) {
        const std::string token = signIn(server.port, family);
        uploads.push_back(
            messageWithFile(token, firstConversation(server.port, token, "127.0.0.1"), kFileBytes));
    }
    const std::string stored = exchange("127.0.0.4", server.port, uploads.front(), 60000);
    const auto at = stored.find("/media/upload-");
    const std::string media =
        at == std::string::npos ? std::string() : stored.substr(at, stored.find('"', at) - at);
    if (media.empty()) {
        std::printf("slow-readers: the first upload was not stored (status %d)\n",
                    statusOf(stored));
        return;
    }
    // The uploads first, so that they hold their workers before the readers take the rest.
    std::atomic<int> storedCount = 0;
    std::vector<std::thread> senders;
    for (int i = 0; i < 24; ++i)
        senders.emplace_back([&, i] {
            const char* source = i % 2 ? "127.0.0.7" : "127.0.0.8";
            storedCount += statusOf(exchange(source, server.port,
                                             uploads[static_cast<std::size_t>(i) % uploads.size()],
                                             120000, 64)) == 200;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<int> readers;
    for (int i = 0; i < 48; ++i) {
        const int fd = connectFrom(i % 2 ? "127.0.0.5" : "127.0.0.6", server.port);
        const int small = 16 * 1024;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        if (fd >= 0 && sendAll(fd, httpRequest("GET", media, {})))
            readers.push_back(fd);
    }
    std::atomic<bool> reading = true;
    std::atomic<std::size_t> readBytes = 0;
    std::thread slow([&] {
        char buffer[65536];
        while (reading) {
            for (const int fd : readers) {
                const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
                readBytes += n > 0 ? static_cast<std::size_t>(n) : 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    for (auto& sender : senders)
        sender.join();
    // The readers go on a while after the uploads, each holding its answer.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    reading = false;
    slow.join();
    for (const int fd : readers)
        close(fd);
    std::printf(
        "slow-readers: %d of 24 uploads of 31 MiB stored while %zu slow readers took %.1f MiB of "
        "%s\n",
        storedCount.load(), readers.size(), readBytes / 1048576.0, media.c_str());
}

// One family's token sending 31 MiB files one after the other as fast as it can for 20 s.
void quota(const Settings&, ServerProcess& server) {
    constexpr std::size_t kFileBytes = 31 * 1024 * 1024;
    const std::string token = signIn(server.port, "familia.gomez@jardin.demo");
    const std::string upload =
        messageWithFile(token, firstConversation(server.port, token, "127.0.0.1"), kFileBytes);
    int stored = 0, refused = 0;
    int lastStatus = 0;
    const auto start = Clock::now();
    while (msSince(start) < 20000) {
        lastStatus = statusOf(exchange("127.0.0.2", server.port, upload, 60000, 64));
        (lastStatus == 200 ? stored : refused)++;
    }
    std::printf("quota: in 20 s one family token stored %d files, %.0f MiB; %d refused (last %d)\n",
                stored, stored * (kFileBytes / 1048576.0), refused, lastStatus);
}

// A slow attacker that comes back whenever the server cuts it: it sends its headers, or its body,
// a byte every half second, or reads a large answer eight bytes every half second.
struct SlowSocket {
    enum class Kind { Headers, Body, Reader };
    Kind kind;
    std::string source;
    int fd = -1;
    int reconnects = -1;

    void open(int port) {
        ++reconnects;
        fd = connectFrom(source.c_str(), port, kind == Kind::Reader ? 4096 : 0);
        if (fd < 0)
            return;
        const std::string opening =
            kind == Kind::Headers ? "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            : kind == Kind::Body  ? "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                    "application/json\r\nContent-Length: 1000\r\n\r\n{"
                                  : "GET /media/clip.avi HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (!sendAll(fd, opening))
            shut();
    }

    // One step of the attack; the socket is shut when the server cut or answered it.
    void step() {
        if (fd < 0)
            return;
        char buffer[8];
        const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        const bool gone = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        if (gone || (kind != Kind::Reader && n > 0) ||
            (kind != Kind::Reader && send(fd, " ", 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1))
            shut();
    }

    void shut() {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
};

void siege200(const Settings&, ServerProcess& server) {
    constexpr int kAttackers = 200;
    std::vector<SlowSocket> slow;
    for (int i = 0; i < kAttackers; ++i)
        slow.push_back({static_cast<SlowSocket::Kind>(i % 3), attackerAddress(i)});
    for (auto& socket : slow)
        socket.open(server.port);
    std::atomic<bool> attacking = true;
    std::thread attack([&] {
        while (attacking) {
            for (auto& socket : slow) {
                socket.step();
                if (socket.fd < 0 && attacking)
                    socket.open(server.port);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });
    // Long enough for the first slow sockets to reach their deadlines and come back.
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));
    std::vector<double> logins;
    int failed = 0;
    for (int i = 0; i < 20; ++i) {
        const double ms = timedLogin(server.port, 5000);
        if (ms < 0)
            ++failed;
        else
            logins.push_back(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    attacking = false;
    attack.join();
    int reconnects[3] = {};
    for (auto& socket : slow) {
        reconnects[static_cast<int>(socket.kind)] += socket.reconnects;
        socket.shut();
    }
    std::printf(
        "siege200: %d slow sockets from %d addresses, cut and back %d times sending headers, %d "
        "sending a body, %d reading; 20 logins: median %.1f ms, max %.1f ms, %d failed (no token "
        "within 5 s)\n",
        kAttackers, kAttackers, reconnects[0], reconnects[1], reconnects[2],
        logins.empty() ? -1.0 : median(logins),
        logins.empty() ? -1.0 : *std::max_element(logins.begin(), logins.end()), failed);
}

// Milliseconds from the last byte of the body to the answer, and its status.
std::pair<double, int> timedPost(int port, const std::string& body) {
    const int fd = connectFrom("127.0.0.2", port);
    if (fd < 0)
        return {-1, 0};
    sendAll(fd,
            "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
            "Content-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body);
    const auto start = Clock::now();
    const int status = statusOf(readAnswer(fd, 10000, 16));
    const double ms = msSince(start);
    close(fd);
    return {ms, status};
}

// Each body at a server of the usual limits (a login is at most 16 KiB), and at one that takes a
// 64 MiB login, where the parser's own bounds must answer.
void deepJson(const Settings& settings, ServerProcess& server) {
    ServerProcess roomy;
    if (!roomy.start(settings.server, {"--max-json-kib", "65536"})) {
        std::printf("deep-json: cannot start %s --max-json-kib\n", settings.server.c_str());
        return;
    }
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    std::string keys = "{";
    for (int i = 0; i < 2'600'000; ++i)
        keys += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
    keys += "}";
    const std::vector<std::pair<std::string, std::string>> bodies = {
        {"nested 100 000 deep", nested(100'000)},
        {"nested 1 000 000 deep", nested(1'000'000)},
        {"2 600 000 keys", keys}};
    for (const auto& [name, body] : bodies) {
        const auto [usualMs, usualStatus] = timedPost(server.port, body);
        const auto [roomyMs, roomyStatus] = timedPost(roomy.port, body);
        std::printf(
            "deep-json: %s (%zu KiB) answered %d in %.1f ms after its last byte; with a 64 MiB "
            "login %d in %.1f ms\n",
            name.c_str(), body.size() / 1024, usualStatus, usualMs, roomyStatus, roomyMs);
    }
    std::printf("deep-json: the servers %s; a login then takes %.1f ms and %.1f ms\n",
                server.alive() && roomy.alive() ? "live" : "are gone",
                timedLogin(server.port, 5000), timedLogin(roomy.port, 5000));
    std::printf("  deep-json: 64 MiB login server memory peak %.1f MiB\n",
                roomy.peakKiB() / 1024.0);
}

// Wrong-password logins, `parallel` at a time, guess i for the account and from the address
// `who(i)` gives: how many had their password checked (the others were answered as throttled).
using Guesser = std::function<std::pair<std::string, std::string>(int)>;
int checkedGuesses(int port, int count, int parallel, const Guesser& who) {
    std::atomic<int> next = 0, checked = 0;
    std::vector<std::thread> clients;
    for (int c = 0; c < parallel; ++c) {
        clients.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                const auto [email, source] = who(i);
                const int fd = connectFrom(source.c_str(), port);
                if (fd < 0)
                    continue;
                sendAll(fd, loginRequest("guess" + std::to_string(i), email));
                const std::string answer = readAnswer(fd, 20000);
                close(fd);
                checked += answer.find("Correo o contrase") != std::string::npos ? 1 : 0;
            }
        });
    }
    for (auto& client : clients)
        client.join();
    return checked;
}

void guessFlood(const Settings& settings, ServerProcess& server) {
    const std::string victim = "familia.gomez@jardin.demo";
    const int parallel = checkedGuesses(
        server.port, 40, 40, [&](int) { return std::pair(victim, std::string("127.0.0.2")); });
    const auto start = Clock::now();
    // A few failures at each of many other accounts from each address.
    const int flood = checkedGuesses(server.port, settings.floodFailures, 12, [](int i) {
        return std::pair("otra" + std::to_string(i) + "@jardin.demo", attackerAddress(i % 520));
    });
    const double floodSeconds = msSince(start) / 1000;
    const int after = checkedGuesses(
        server.port, 20, 4, [&](int i) { return std::pair(victim, attackerAddress(600 + i)); });
    std::printf(
        "guess-flood: 40 parallel guesses at one account, %d checked; %d failures at other "
        "accounts from 520 addresses (%d checked) took %.1f s; then %d of 20 guesses at the first "
        "account from new addresses checked: %d in all (at most 6 allowed)\n",
        parallel, settings.floodFailures, flood, floodSeconds, after, parallel + after);
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    std::vector<std::string> chosen;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--server" && i + 1 < argc)
            settings.server = argv[++i];
        else if (arg == "--bomb-kib" && i + 1 < argc)
            settings.bombKiB = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "--flood" && i + 1 < argc)
            settings.floodFailures = std::atoi(argv[++i]);
        else if (arg == "--load-seconds" && i + 1 < argc)
            settings.loadSeconds = std::atoi(argv[++i]);
        else
            chosen.push_back(arg);
    }
    const std::vector<std::pair<std::string, std::function<void(const Settings&, ServerProcess&)>>>
        scenarios = {{"siege", siege},       {"siege200", siege200},        {"bomb", bomb},
                     {"chunked", chunked},   {"headers", headers},          {"ranges", ranges},
                     {"guessing", guessing}, {"guess-flood", guessFlood},   {"deep-json", deepJson},
                     {"load", load},         {"slow-readers", slowReaders}, {"quota", quota}};
    signal(SIGPIPE, SIG_IGN);
    for (const auto& [name, run] : scenarios) {
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), name) == chosen.end())
            continue;
        ServerProcess server;
        if (!server.start(settings.server)) {
            std::fprintf(stderr, "cannot start %s\n", settings.server.c_str());
            return 1;
        }
        run(settings, server);
        std::printf("  %s: server memory peak %.1f MiB\n", name.c_str(), server.peakKiB() / 1024.0);
        std::fflush(stdout);
    }
    return 0;
}
