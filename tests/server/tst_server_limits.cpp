// The demo server against hostile clients, over raw loopback sockets: compressed, chunked and
// oversized bodies (an upload may carry its attachments, nothing else may), header floods, many
// ranges, slow clients (an upload on a slow uplink is not one; a stalled upload is; a connection
// waiting for a worker is not; a client that reads an answer a few bytes at a time is), many
// connections from one address or slow ones from many addresses, and a forged Host header.
// Attackers connect from 127.0.0.2, the legitimate client from 127.0.0.1, as distinct hosts would.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "DemoServer.h"

using jardin::server::DemoServer;

namespace {

class Socket {
  public:
    // `receiveBuffer` (bytes; 0 = the system's) makes a client that takes an answer only as fast as
    // it reads it.
    Socket(int port, const char* source = "127.0.0.2", int receiveBuffer = 0)
        : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        if (receiveBuffer > 0)
            setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, source, &local.sin_addr);
        bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
    }
    ~Socket() { close(fd_); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool connected() const { return connected_; }

    // False when the server stopped taking bytes (closed, or nothing taken for two seconds).
    bool send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            pollfd p{fd_, POLLOUT, 0};
            if (poll(&p, 1, 2000) <= 0 || (p.revents & (POLLERR | POLLHUP)))
                return false;
            // The global ::send must be named in full, since the member send() hides it.
            // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
            // would end the test process. MSG_DONTWAIT leaves the waiting to poll(), and a partial
            // write only advances `sent`.
            const ssize_t n =
                ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // One whole answer (its head and the body its Content-Length announces; without a length,
    // everything until the server closes), or what came within `ms`, or the first `enough` bytes.
    std::string answer(int ms = 5000, std::size_t* total = nullptr,
                       std::size_t enough = std::string::npos) {
        std::string text;
        std::size_t count = 0;
        QElapsedTimer timer;
        timer.start();
        char buffer[65536];
        while (timer.elapsed() < ms && count < enough) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = recv(fd_, buffer, std::min(sizeof buffer, enough - count), 0);
            if (n <= 0)
                break;
            count += static_cast<std::size_t>(n);
            if (text.size() < 65536)
                text.append(buffer, static_cast<std::size_t>(n));
            if (enough == std::string::npos && whole(text))
                break;
        }
        if (total)
            *total = count;
        return text;
    }

    // Milliseconds until the server closed the connection, -1 when it did not within `ms`.
    qint64 closedWithin(int ms) {
        QElapsedTimer timer;
        timer.start();
        char buffer[4096];
        while (timer.elapsed() < ms) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            // Zero bytes is an orderly close; an error such as a connection reset counts as closed
            // too. EAGAIN only means there is nothing to read yet.
            if (n == 0 || (n < 0 && errno != EAGAIN))
                return timer.elapsed();
        }
        return -1;
    }

    // Reads `bytes` of the answer if they came; false once the server closed the connection.
    bool readSome(std::size_t bytes) {
        char buffer[64];
        const ssize_t n = recv(fd_, buffer, std::min(bytes, sizeof buffer), MSG_DONTWAIT);
        return n > 0 || (n < 0 && errno == EAGAIN);
    }

  private:
    static bool whole(const std::string& text) {
        const auto head = text.find("\r\n\r\n");
        const auto length = text.find("Content-Length: ");
        if (head == std::string::npos || length > head)
            return false;
        return text.size() >= head + 4 + std::strtoul(text.c_str() + length + 16, nullptr, 10);
    }

    int fd_;
    bool connected_ = false;
};

// The prefix is nine characters long, so atoi starts at the code and stops at the space after it:
// "HTTP/1.1 415 ..." gives 415. An empty or foreign answer gives 0, which matches no expected
// status.
int statusOf(const std::string& answer) {
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

std::string bodyOf(const std::string& answer) {
    const auto end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

const std::string kLogin = R"({"email":"familia.gomez@jardin.demo","password":"jardin123"})";

// `headers` is inserted as it stands, so each header in it must end with its own "\r\n".
// Content-Length counts the bytes really sent, which for a gzip body is the compressed size.
std::string post(const std::string& path, const std::string& headers, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string gzip(const std::string& text) {
    z_stream z{};
    // Window bits of 15 plus 16 make zlib write a gzip wrapper instead of its own.
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // The gzip wrapper is longer than the zlib one, hence the 32 spare bytes: a single deflate()
    // with Z_FINISH must fit the whole output.
    std::string out(compressBound(static_cast<uLong>(text.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

class TestServerLimits : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup() { server_.reset(); }

    void refusedBodies_data();
    void refusedBodies();
    void tooManyHeaders();
    void headerFloodIsCut();
    void oneRangePerRequest();
    void slowHeadersAreCut();
    void slowBodyIsCut();
    void bodyLimitsPerOperation_data();
    void bodyLimitsPerOperation();
    void slowUploadGoesOn();
    void stalledUploadIsCut();
    void connectionsPerAddressAreBounded();
    void queuedConnectionIsNotCutForItsWait();
    void slowAddressesLeaveWorkersForOthers();
    void slowReaderOfAnAnswerIsCut();
    void keptAliveConnectionServesRequestAfterRequest();
    void nextRequestOfAKeptAliveConnectionHasItsOwnDeadline();
    void idleKeptAliveConnectionIsClosedAfterItsTimeout();
    void stopDoesNotWaitForIdleConnections();
    void hostHeaderIsNotEchoed();
    void hostileJsonIsRefusedQuickly_data();
    void hostileJsonIsRefusedQuickly();
    void defaultBodyLimits_data();
    void defaultBodyLimits();

  private:
    // Valid only between init() and cleanup(), while server_ holds a server.
    DemoServer& server() { return *server_; }
    int port() { return server_->port(); }
    // A legitimate login from 127.0.0.1: its status and how long it took.
    std::pair<int, qint64> timedLogin();

    std::unique_ptr<DemoServer> server_;
};

void TestServerLimits::init() {
    DemoServer::Options options;
    options.limits.maxBodyBytes = 64 * 1024;
    options.limits.headerSeconds = 1;
    options.limits.requestSeconds = 2;
    options.limits.uploadStallSeconds = 1;
    options.limits.maxAttachmentBytes = 256 * 1024;
    options.limits.maxFormBytes = 16 * 1024;
    options.limits.maxJsonBodyBytes = 64 * 1024;
    options.limits.maxFieldFormBytes = 64 * 1024;
    options.limits.connectionsPerAddress = 3;
    options.limits.workerThreads = 8;
    options.limits.keepAliveSeconds = 4;
    server_ = std::make_unique<DemoServer>(options);
    QVERIFY(server_->start());
}

// The time runs until the server closes the connection, or five seconds if it does not, so a
// caller's bound on it also requires a prompt close. The status is reported as 0 unless the body
// holds a token; "ey" is how the base64 of a JWT's opening brace and quote begins.
std::pair<int, qint64> TestServerLimits::timedLogin() {
    QElapsedTimer timer;
    timer.start();
    Socket client(port(), "127.0.0.1");
    client.send(post("/api/login", "", kLogin));
    const std::string answer = client.answer();
    return {answer.find("\"jwt\":\"ey") != std::string::npos ? statusOf(answer) : 0,
            timer.elapsed()};
}

void TestServerLimits::refusedBodies_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::newRow("plain login") << QByteArray::fromStdString(post("/api/login", "", kLogin))
                                 << 200;
    QTest::newRow("gzip body") << QByteArray::fromStdString(post(
                                      "/api/login", "Content-Encoding: gzip\r\n", gzip(kLogin)))
                               << 415;
    // The chunk size is written in hexadecimal, as chunked encoding demands: the 60 bytes of
    // kLogin become "3c". There is no Content-Length, which is what 411 asks for.
    QTest::newRow("chunked body")
        << QByteArray::fromStdString(
               "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Content-Type: application/json\r\n"
               "Transfer-Encoding: chunked\r\n\r\n" +
               QByteArray::number(qsizetype(kLogin.size()), 16).toStdString() + "\r\n" + kLogin +
               "\r\n0\r\n\r\n")
        << 411;
    // 66560 spaces and 60 bytes of login make 66620, over the limit of 65536. Leading spaces are
    // valid JSON, so size is the only thing wrong with this body.
    QTest::newRow("body over the limit")
        << QByteArray::fromStdString(post("/api/login", "", std::string(65 * 1024, ' ') + kLogin))
        << 413;
    QTest::newRow("GET with a body") << QByteArray::fromStdString(
                                            "GET /api/notifications/read?read=false HTTP/1.1\r\n"
                                            "Host: 127.0.0.1\r\nContent-Length: 2\r\n\r\n{}")
                                     << 400;
}

void TestServerLimits::refusedBodies() {
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    Socket client(port());
    QVERIFY(client.connected());
    // The result is not checked, because the server may refuse and close before it has taken the
    // whole body. The status decides.
    client.send(request.toStdString());
    const std::string answer = client.answer();
    QCOMPARE(statusOf(answer), status);
    // Refusals must keep the shape of a normal reply, with an "operations" member, just as the
    // accepted login does.
    QVERIFY2(bodyOf(answer).find("\"operations\"") != std::string::npos, answer.c_str());
}

void TestServerLimits::tooManyHeaders() {
    std::string headers;
    // With the three headers post() writes itself, the request carries 103.
    for (int i = 0; i < 100; ++i)
        headers += "X-Extra-" + std::to_string(i) + ": a\r\n";
    Socket client(port());
    client.send(post("/api/login", headers, kLogin));
    QCOMPARE(statusOf(client.answer()), 431);
}

void TestServerLimits::headerFloodIsCut() {
    Socket client(port());
    // No blank line ever follows, so the header section stays open for as long as the server
    // accepts more.
    client.send("POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    std::string block;
    // One block is 115890 bytes, so the 200 blocks allowed below are about 23 MB. The count
    // includes what socket buffers absorb, so it runs ahead of what the server has read.
    for (int i = 0; i < 1000; ++i)
        block += "X-Filler-" + std::to_string(i) + ": " + std::string(100, 'a') + "\r\n";
    int sentBlocks = 0;
    while (sentBlocks < 2000 && client.send(block))
        ++sentBlocks;
    // Far less than the 200 MB offered was taken before the server hung up.
    QVERIFY2(sentBlocks < 200, qPrintable(QString::number(sentBlocks)));
    QVERIFY(timedLogin().first == 200);
}

void TestServerLimits::oneRangePerRequest() {
    std::string ranges;
    // Builds "0-,0-,0-...", where every range asks for the whole file. Honouring them would
    // multiply the answer by 2000, so the byte count is checked as well as the status.
    for (int i = 0; i < 2000; ++i)
        ranges += (i ? ",0-" : "0-");
    Socket many(port());
    many.send("GET /media/picture-01.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=" + ranges +
              "\r\n\r\n");
    std::size_t total = 0;
    const std::string answer = many.answer(5000, &total);
    QCOMPARE(statusOf(answer), 416);
    QVERIFY2(total < 4096, qPrintable(QString::number(total)));

    Socket one(port());
    // Both ends of a byte range are inclusive, so 0-9 is ten bytes.
    one.send("GET /media/picture-01.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=0-9\r\n\r\n");
    const std::string part = one.answer();
    QCOMPARE(statusOf(part), 206);
    QCOMPARE(bodyOf(part).size(), std::size_t{10});
}

void TestServerLimits::slowHeadersAreCut() {
    Socket slow(port());
    slow.send("POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    // A byte every 300 ms keeps every single read within its time-out; the whole request is not.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 4000 && slow.send("X")) {
        // The wait for a close doubles as the pause between bytes. If the server never closes, the
        // loop runs its full four seconds and the check below fails.
        if (slow.closedWithin(300) >= 0)
            break;
    }
    QVERIFY2(timer.elapsed() < 4000, qPrintable(QString::number(timer.elapsed())));
}

void TestServerLimits::slowBodyIsCut() {
    Socket slow(port());
    // The headers are complete here, so the time allowed for the whole request is what must end
    // this. At one byte every 300 ms, the 1000 announced would take about five minutes.
    slow.send(
        "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Content-Length: 1000\r\n\r\n{");
    QElapsedTimer timer;
    timer.start();
    // The loop may run past the five seconds accepted below, so a late cut is reported with its
    // real time.
    while (timer.elapsed() < 8000 && slow.send(" ")) {
        if (slow.closedWithin(300) >= 0)
            break;
    }
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

namespace {
// The head of a multipart POST to `path` whose body will be `length` bytes.
// `token` empty sends none.
std::string uploadHead(const std::string& path, std::size_t length, const std::string& token = {}) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           (token.empty() ? std::string() : "Authorization: Bearer " + token + "\r\n") +
           "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: " +
           std::to_string(length) + "\r\n\r\n";
}

// A multipart body of exactly `length` bytes: one file part of filler.
std::string uploadBody(std::size_t length) {
    const std::string head =
        "--b\r\nContent-Disposition: form-data; name=\"File\"; filename=\"clip.mp4\"\r\n"
        "Content-Type: video/mp4\r\n\r\n";
    const std::string tail = "\r\n--b--\r\n";
    return head + std::string(length - head.size() - tail.size(), 'v') + tail;
}
}  // namespace

void TestServerLimits::bodyLimitsPerOperation_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("refused");
    // Limits here: 64 KiB for a JSON body or a form without files, 256 KiB per file part an upload
    // takes, 16 KiB of form.
    QTest::newRow("login over the body limit") << "/api/login" << 100 * 1024 << true;
    QTest::newRow("post files within two attachments")
        << "/api/post/multimedia" << 500 * 1024 << false;
    QTest::newRow("post files over two attachments")
        << "/api/post/multimedia" << (2 * 256 + 17) * 1024 << true;
    QTest::newRow("message file within one attachment")
        << "/api/conversation/message" << 250 * 1024 << false;
    QTest::newRow("message file over one attachment")
        << "/api/conversation/message" << 300 * 1024 << true;
    QTest::newRow("family post, no files") << "/api/parent/post/create" << 100 * 1024 << true;
}

void TestServerLimits::bodyLimitsPerOperation() {
    QFETCH(QString, path);
    QFETCH(int, length);
    QFETCH(bool, refused);
    Socket client(port());
    QVERIFY(client.connected());
    client.send(uploadHead(path.toStdString(), std::size_t(length)));
    if (!refused)
        QVERIFY(client.send(uploadBody(std::size_t(length))));
    const std::string answer = client.answer();
    // Accepted bodies are read whole and then refused for what they are: no token.
    QCOMPARE(statusOf(answer), refused ? 413 : 401);
    QVERIFY2(bodyOf(answer).find("\"operations\"") != std::string::npos, answer.c_str());
}

void TestServerLimits::slowUploadGoesOn() {
    // 128 KiB at 16 KiB every 300 ms: longer than the two seconds a whole request may take,
    // but never stalled. Read whole, the form lacks its other fields.
    const std::size_t length = 128 * 1024;
    const std::string body = uploadBody(length);
    Socket slow(port());
    slow.send(uploadHead("/api/conversation/message", length,
                         server().issueTokenFor("familia.gomez@jardin.demo")));
    QElapsedTimer timer;
    timer.start();
    for (std::size_t sent = 0; sent < length; sent += 16 * 1024) {
        QVERIFY2(slow.send(body.substr(sent, 16 * 1024)), qPrintable(QString::number(sent)));
        if (sent + 16 * 1024 < length)
            QCOMPARE(slow.closedWithin(300), qint64(-1));
    }
    QVERIFY(timer.elapsed() > 2000);
    QCOMPARE(statusOf(slow.answer()), 400);
}

void TestServerLimits::stalledUploadIsCut() {
    const std::string body = uploadBody(64 * 1024);
    Socket slow(port());
    slow.send(uploadHead("/api/conversation/message", body.size(),
                         server().issueTokenFor("familia.gomez@jardin.demo")) +
              body.substr(0, 8 * 1024));
    // A byte every 300 ms keeps every single read within its time-out, and moves nothing.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 8000 && slow.send("v")) {
        if (slow.closedWithin(300) >= 0)
            break;
    }
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(timedLogin().first == 200);
}

void TestServerLimits::connectionsPerAddressAreBounded() {
    // Deadlines far away, so that only the limit per address closes connections here.
    DemoServer::Options options;
    options.limits.headerSeconds = 60;
    options.limits.connectionsPerAddress = 3;
    options.limits.workerThreads = 8;
    // Replaces the server that init() started.
    server_ = std::make_unique<DemoServer>(options);
    QVERIFY(server_->start());
    std::vector<std::unique_ptr<Socket>> idle;
    for (int i = 0; i < 12; ++i) {
        idle.push_back(std::make_unique<Socket>(port()));
        idle.back()->send("POST /api/login HTTP/1.1\r\n");
    }
    // The server keeps three of them and closes the rest at once; the others still get answers.
    std::vector<bool> closed(idle.size(), false);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 3000 && std::count(closed.begin(), closed.end(), true) < 9) {
        // Sockets already seen closed are not polled again. Each round visits all twelve, so a
        // tenth closure in the same round would also fail the exact count below.
        for (std::size_t i = 0; i < idle.size(); ++i)
            closed[i] = closed[i] || idle[i]->closedWithin(20) >= 0;
    }
    QCOMPARE(std::count(closed.begin(), closed.end(), true), 9);
    // `idle` is still in scope, so the kept connections stay open while the login runs from the
    // other address.
    const auto [status, elapsed] = timedLogin();
    QCOMPARE(status, 200);
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
}

void TestServerLimits::queuedConnectionIsNotCutForItsWait() {
    DemoServer::Options options;
    options.limits.headerSeconds = 1;
    options.limits.requestSeconds = 2;
    options.limits.workerThreads = 2;
    server_ = std::make_unique<DemoServer>(options);
    QVERIFY(server_->start());
    // Both workers read a body that never ends, until its deadline two seconds later; the login
    // queued behind them waits that long for a worker, more than the second its headers may take.
    std::vector<std::unique_ptr<Socket>> holders;
    for (int i = 0; i < 2; ++i) {
        holders.push_back(std::make_unique<Socket>(port()));
        QVERIFY(
            holders.back()->send(post("/api/login", "", std::string(1000, ' ')).substr(0, 200)));
    }
    QElapsedTimer timer;
    timer.start();
    Socket queued(port(), "127.0.0.1");
    QVERIFY(queued.send(post("/api/login", "", kLogin)));
    const std::string answer = queued.answer(6000);
    QCOMPARE(statusOf(answer), 200);
    QVERIFY2(timer.elapsed() > 1500, qPrintable(QString::number(timer.elapsed())));
    for (const auto& holder : holders)
        QVERIFY(holder->closedWithin(1000) >= 0);
}

void TestServerLimits::slowAddressesLeaveWorkersForOthers() {
    // More slow clients than the pool of an older server had, each from an address of its own and
    // each holding its worker for the three seconds its headers may take.
    DemoServer::Options options;
    server_ = std::make_unique<DemoServer>(options);
    QVERIFY(server_->start());
    // They come at once; the kernel holds them until the server accepts them, instead of having
    // their clients try again a second later.
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<Socket>> slow;
    for (int i = 1; i <= 100; ++i) {
        const std::string address = "127.0.1." + std::to_string(i);
        slow.push_back(std::make_unique<Socket>(port(), address.c_str()));
        QVERIFY(slow.back()->send("POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    const auto [status, elapsed] = timedLogin();
    QCOMPARE(status, 200);
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
}

void TestServerLimits::slowReaderOfAnAnswerIsCut() {
    // A file larger than what the kernel buffers for a connection, read a few bytes a second by
    // the only worker's client; each single write still goes on within its long time-out.
    QTemporaryDir media;
    QVERIFY(media.isValid());
    QFile clip(media.filePath("clip.avi"));
    QVERIFY(clip.open(QIODevice::WriteOnly));
    QVERIFY(clip.write(QByteArray(16 * 1024 * 1024, 'v')) == 16 * 1024 * 1024);
    clip.close();
    DemoServer::Options options;
    options.mediaDir = media.path().toStdString();
    options.limits.workerThreads = 1;
    options.limits.socketTimeoutSeconds = 30;
    options.limits.answerStallSeconds = 1;
    server_ = std::make_unique<DemoServer>(options);
    QVERIFY(server_->start());

    Socket reader(port(), "127.0.0.2", 4096);
    QVERIFY(reader.send("GET /media/clip.avi HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    QCOMPARE(statusOf(reader.answer(2000, nullptr, 12)), 200);
    std::atomic<bool> reading = true;
    std::thread slowly([&] {
        while (reading && reader.readSome(8))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    // The login waits for the only worker, which the reader holds until the guard cuts it.
    const auto [status, elapsed] = timedLogin();
    reading = false;
    slowly.join();
    QCOMPARE(status, 200);
    QVERIFY2(elapsed < 4000, qPrintable(QString::number(elapsed)));
    QVERIFY(reader.closedWithin(2000) >= 0);
}

// One connection, several logins: the later ones are not cut by a deadline counted from the first,
// though the connection was kept alive past requestSeconds between them.
void TestServerLimits::keptAliveConnectionServesRequestAfterRequest() {
    Socket client(port(), "127.0.0.1");
    for (int i = 0; i < 3; ++i) {
        QVERIFY(client.send(post("/api/login", "", kLogin)));
        const std::string answer = client.answer();
        QCOMPARE(statusOf(answer), 200);
        QVERIFY(answer.find("\"jwt\":\"ey") != std::string::npos);
        QVERIFY(answer.find("Connection: close") == std::string::npos);
        if (i == 0)
            QCOMPARE(client.closedWithin(2500), qint64(-1));
    }
}

// After a first request answered, slow headers of the next one are cut as on a new connection.
void TestServerLimits::nextRequestOfAKeptAliveConnectionHasItsOwnDeadline() {
    Socket slow(port());
    QVERIFY(slow.send(post("/api/login", "", kLogin)));
    QCOMPARE(statusOf(slow.answer()), 200);
    slow.send("POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 4000 && slow.send("X")) {
        if (slow.closedWithin(300) >= 0)
            break;
    }
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
}

void TestServerLimits::idleKeptAliveConnectionIsClosedAfterItsTimeout() {
    Socket idle(port(), "127.0.0.1");
    QVERIFY(idle.send(post("/api/login", "", kLogin)));
    QCOMPARE(statusOf(idle.answer()), 200);
    const qint64 closedAfter = idle.closedWithin(8000);
    QVERIFY2(closedAfter >= 3000 && closedAfter < 6000, qPrintable(QString::number(closedAfter)));
}

void TestServerLimits::stopDoesNotWaitForIdleConnections() {
    // Kept alive after its answer, and one that never sent a request (accepted before the other).
    Socket silent(port(), "127.0.0.1");
    Socket idle(port(), "127.0.0.1");
    QVERIFY(idle.send(post("/api/login", "", kLogin)));
    QCOMPARE(statusOf(idle.answer()), 200);
    QElapsedTimer timer;
    timer.start();
    server_->stop();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(idle.closedWithin(1000) >= 0);
    QVERIFY(silent.closedWithin(1000) >= 0);
}

void TestServerLimits::hostHeaderIsNotEchoed() {
    const std::string token = server().issueTokenFor("familia.gomez@jardin.demo");
    Socket client(port(), "127.0.0.1");
    client.send(
        "GET /api/gallery?fromDate=3155378975999999999&amount=2 HTTP/1.1\r\n"
        "Host: evil.example\r\nAccept: text/json\r\nAuthorization: Bearer " +
        token + "\r\n\r\n");
    const std::string answer = client.answer();
    QCOMPARE(statusOf(answer), 200);
    QVERIFY(answer.find("evil.example") == std::string::npos);
    // Without this check, an answer holding no links at all would satisfy the previous one.
    QVERIFY(answer.find(server().baseUrl() + "/media/") != std::string::npos);
}

namespace {

// "[[[…]]]" `depth` deep, then a second key: every operation with a JSON body reads it.
std::string nested(int depth) {
    return R"({"email":)" + std::string(std::size_t(depth), '[') +
           std::string(std::size_t(depth), ']') + R"(,"password":"x"})";
}

std::string manyKeys(int keys) {
    std::string body = "{";
    for (int i = 0; i < keys; ++i)
        body += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return body + "}";
}

std::string formPost(const std::string& path, const std::string& body) {
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

void TestServerLimits::hostileJsonIsRefusedQuickly_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("nested 50 000 deep") << QByteArray::fromStdString(nested(50'000));
    QTest::newRow("nested 100 000 deep") << QByteArray::fromStdString(nested(100'000));
    QTest::newRow("nested 1 000 000 deep") << QByteArray::fromStdString(nested(1'000'000));
    QTest::newRow("80 000 keys") << QByteArray::fromStdString(manyKeys(80'000));
    QTest::newRow("2 600 000 keys") << QByteArray::fromStdString(manyKeys(2'600'000));
}

// Parsing is bounded on its own, not only by the body limit: here a login may be 64 MiB.
void TestServerLimits::hostileJsonIsRefusedQuickly() {
    QFETCH(QByteArray, body);
    DemoServer::Options options;
    options.limits.maxJsonBodyBytes = 64 * 1024 * 1024;
    options.limits.requestSeconds = 30;
    server_ = std::make_unique<DemoServer>(options);
    QVERIFY(server_->start());
    Socket client(port());
    QVERIFY(client.connected());
    QVERIFY(client.send(post("/api/login", "", body.toStdString())));
    QElapsedTimer timer;
    timer.start();
    const std::string answer = client.answer();
    const qint64 ms = timer.elapsed();
    qInfo("%lld bytes answered %d in %lld ms after the last byte", qint64(body.size()),
          statusOf(answer), ms);
    QCOMPARE(statusOf(answer), 400);
    QVERIFY2(bodyOf(answer).find("\"operations\"") != std::string::npos, answer.c_str());
#ifdef __SANITIZE_ADDRESS__
    QVERIFY2(ms < 1000, QByteArray::number(ms).constData());
#else
    QVERIFY2(ms < 100, QByteArray::number(ms).constData());
#endif
    QCOMPARE(timedLogin().first, 200);
}

void TestServerLimits::defaultBodyLimits_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    // A login is a few hundred bytes.
    QTest::newRow("login of 20 KiB")
        << QByteArray::fromStdString(post("/api/login", "", std::string(20 * 1024, ' ') + kLogin))
        << 413;
    // The forms the app sends are read whole, then refused for the missing token.
    QTest::newRow("post of 20 000 characters")
        << QByteArray::fromStdString(formPost(
               "/api/teacher/post/create", "Title=Hoy&CreationTime=1&Description=" +
                                               std::string(20'000, 'a') + "&RecieversJson=%7B%7D"))
        << 401;
    std::string receivers = "%7B%22Recievers%22%3A%5B";
    for (int i = 0; i < 10'000; ++i)
        receivers += (i ? "%2C" : "") + std::string("%7B%22UserId%22%3A%22") +
                     std::to_string(100'000 + i) + "%22%7D";
    QTest::newRow("post to 10 000 receivers")
        << QByteArray::fromStdString(formPost(
               "/api/teacher/post/create",
               "Title=Hoy&CreationTime=1&Description=Hola&RecieversJson=" + receivers + "%5D%7D"))
        << 401;
}

// The server's own limits, not the ones of the other cases.
void TestServerLimits::defaultBodyLimits() {
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    server_ = std::make_unique<DemoServer>(DemoServer::Options{});
    QVERIFY(server_->start());
    Socket client(port());
    QVERIFY(client.connected());
    client.send(request.toStdString());
    const std::string answer = client.answer();
    QVERIFY2(statusOf(answer) == status, answer.c_str());
    QVERIFY2(bodyOf(answer).find("\"operations\"") != std::string::npos, answer.c_str());
}

// Runs the tests under a QCoreApplication, with no display needed. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestServerLimits)
#include "tst_server_limits.moc"
