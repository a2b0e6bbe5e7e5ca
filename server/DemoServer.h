#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IdempotentCreations.h"
#include "LoginThrottle.h"
#include "ServerFault.h"
#include "ServerLimits.h"

namespace jardin::server {

class OperationRegistry;

// The demo backend, runnable in-process: it serves every operation path of its own table over
// HTTP (or HTTPS with a certificate and key) on a thread of its own, with the data in SQLite.
// Each operation takes exactly its declared method, body kind and parameters (see
// operations/Operation.h); an operation without a declaration answers 501.
//
// Test hooks make one operation slow, fail with an HTTP status, answer a body that is not JSON or
// go wrong in any of the ways of ServerFault;
// the most recent requests that reached a route are recorded, without bodies or credentials.
// Hooks and the record are safe to use from any thread while the server runs.
class DemoServer {
  public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0 = any free port
        std::string dbPath = ":memory:";
        // A database written by writeSeededDatabase() to start from instead of seeding: the
        // database at dbPath begins as a copy of it, and the file is only read.
        std::string seededCopyOf;
        std::string certFile, keyFile;  // both set = HTTPS
        std::string tokenSecret;        // empty = random for this server
        int tokenLifetimeSeconds = 86400;
        bool logRequests = false;  // one line per request (method, path, status) on stderr
        std::string mediaDir;      // served at /media; empty = defaultMediaDir() of Media.h
        // The scheme, host and port media URLs are built on ("https://jardin.example"); empty =
        // baseUrl(). Never taken from the request.
        std::string publicBase;
        // That many more pictures shared with familia.gomez, newer than the seeded ones.
        int extraGalleryItems = 0;
        // That many more children in the first course, each with a family of their own.
        int extraCourseChildren = 0;
        // The demo posts and conversations (all but the default ones) seeded this many times
        // over, each copy a day older than the one before: the wall and the staff histories at
        // real sizes. 1 = the demo data as it is.
        int seedScale = 1;
        // Conversations filled with that many more messages each: threads at real lengths.
        std::vector<std::pair<std::int64_t, int>> longThreads;
        // Requests kept for receivedRequests(), the most recent ones; 0 keeps none.
        std::size_t recordLimit = 1000;
        ServerLimits limits;
        LoginThrottle::Limits loginLimits;
        // How long the answers of creation requests are kept for a retry with the same key.
        IdempotentCreations::Limits creationKeys;
        // Declares operations beyond the built-in ones (tests of the dispatcher use it).
        std::function<void(OperationRegistry&)> moreOperations;
    };

    // What is kept of a request: never its body, its credentials or secret parameters.
    struct ReceivedRequest {
        std::string operation, method, path;
        std::string query;  // values of undeclared parameters left out ("read=true&password")
        std::string contentType;
        std::string authScheme;           // "Bearer" when an Authorization header came; else empty
        std::string user;                 // e-mail of the user a valid token names; else empty
        std::vector<std::string> fields;  // names of the body's fields, in order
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
    void setFault(const std::string& operation, ServerFault fault);  // ServerFault::None clears
    void clearHooks();
    // The lifetime of the tokens issued from now on (those issued before keep theirs), so a test
    // can let one session expire and have the next one last.
    void setTokenLifetime(int seconds);
    // Every session issued so far is refused from now on (as after a revocation); new sign-ins
    // work.
    void revokeSessions();

    std::vector<ReceivedRequest> receivedRequests() const;
    void clearReceivedRequests();
    // Requests whose answer has been written so far, of every route (those left unanswered by a
    // fault or by stop() are not counted).
    int answeredCount() const;
    // Of those, the answers 304: the client's validator still held.
    int unchangedCount() const;
    // Rows the database has read by walking whole tables so far (Database::tableScanSteps).
    std::int64_t tableScanSteps() const;
    // Passwords the login operation has let through to be checked so far.
    std::size_t loginChecks() const;

    // Writes a new database file at path holding what a server with these options seeds
    // (dbPath and seededCopyOf are ignored); a server given it as seededCopyOf starts from the
    // same data without seeding again. False (with the reason on stderr) when it cannot.
    static bool writeSeededDatabase(const std::string& path, const Options& options);

    // Records of the kind a creation operation makes ("sendMessage": every message), for tests
    // that check a retry made none more; -1 for an operation that creates nothing.
    std::int64_t createdRecords(const std::string& operation);
    // Answers kept for creation keys, of every user.
    std::int64_t keptAnswers();

    // The folder of the files users sent (beside the database file, or a private one for an
    // in-memory database); empty before the server has started.
    std::string uploadsFolder() const;

    // Names of the operations with a declaration (the others answer 501).
    std::vector<std::string> declaredOperations() const;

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
