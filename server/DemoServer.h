#pragma once

#include <memory>
#include <string>
#include <vector>

namespace jardin::server {

// The demo backend, runnable in-process: it serves every route of the endpoint configuration over
// HTTP (or HTTPS with a certificate and key) on a thread of its own, with the data in SQLite.
//
// Test hooks make one operation slow, fail with an HTTP status or answer a body that is not JSON;
// every request that reaches a route is recorded. Hooks and the record are safe to use from any
// thread while the server runs.
class DemoServer {
  public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0 = any free port
        std::string dbPath = ":memory:";
        std::string certFile, keyFile;  // both set = HTTPS
        std::string tokenSecret;        // empty = random for this server
        int tokenLifetimeSeconds = 86400;
        std::string configJson;    // endpoint configuration; empty = the one built in
        bool logRequests = false;  // one line per request (method, path, status) on stderr
        std::string mediaDir;      // served at /media; empty = defaultMediaDir() of Media.h
        // That many more pictures shared with familia.gomez, newer than the seeded ones.
        int extraGalleryItems = 0;
    };

    struct ReceivedRequest {
        std::string operation, method, path, query, contentType, authorization, body;
    };

    explicit DemoServer(Options options);
    ~DemoServer();  // stops
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Opens and seeds the database, binds and serves on its own thread. Returns once the server
    // accepts connections; false (with the reason on stderr) when it cannot.
    bool start();
    void stop();
    bool isRunning() const;

    int port() const;
    std::string baseUrl() const;  // "http://127.0.0.1:PORT" or "https://..."

    // Hooks, keyed by operation name as in the configuration ("login", "firebaseFCM", ...).
    void setDelay(const std::string& operation, int milliseconds);
    void setFailure(const std::string& operation, int httpStatus);  // 0 clears
    void setMalformed(const std::string& operation, bool on);
    void clearHooks();

    std::vector<ReceivedRequest> receivedRequests() const;
    void clearReceivedRequests();

    // A valid bearer token for a seeded or created user; empty when the address is unknown or the
    // server has not been started.
    std::string issueTokenFor(const std::string& email);
    // Push registration tokens stored for a user, most recent first.
    std::vector<std::string> pushTokensFor(const std::string& email);

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace jardin::server
