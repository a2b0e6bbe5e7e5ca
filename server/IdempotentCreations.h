#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

namespace jardin::server {

class Arguments;
class Database;

// Creation requests that carry an "Idempotency-Key" are done once per user, operation and key: a
// repeat is given the first answer again (same status and body) without creating anything, a
// repeat with another content is refused, and a repeat that comes while the first still runs waits
// for its answer. Only successful answers are kept (a failed creation created nothing, so it may
// run again), for `keepSeconds` by `clock`.
//
// The database holds neither the keys nor the answers in clear: a key is stored as its hash, an
// answer sealed (AES-256-GCM) with a key derived from the request's own key, so that a stored
// answer (a new account's first password) is of no use to whoever reads the file.
class IdempotentCreations {
  public:
    struct Limits {
        std::int64_t keepSeconds = 24 * 60 * 60;
        // How long a repeat waits for the first request still running before it is told so.
        int waitMs = 10'000;
        // Seconds since the epoch.
        std::function<std::int64_t()> clock;
    };

    struct Answer {
        int status = 200;
        std::string body;
    };

    // Who sends what: the key as sent and a digest of the checked content.
    struct Request {
        std::int64_t userId = 0;
        std::string operation;
        std::string key;
        std::string contentDigest;
    };

    static constexpr const char* kHeader = "Idempotency-Key";

    explicit IdempotentCreations(Limits limits);

    // The operations that create a record, whose requests may carry a key.
    static bool creates(const std::string& operation);
    // A key as clients send them: 16 to 128 letters, digits, '-' or '_'.
    static bool wellFormed(const std::string& key);

    // A digest of what a request's checked arguments hold, whatever the order or encoding they
    // came in (a multipart boundary is new on every send).
    static std::string contentDigest(const Arguments& arguments);

    // Makes the table of kept answers.
    static void prepare(Database& db);

    // The answer to `request`: the one stored for its key, or else `create`'s (stored when it is a
    // success). `create` runs at most once per key while its answer is kept.
    Answer answer(Database& db, const Request& request, const std::function<Answer()>& create);

    // Answers stored or claimed in `db` (tests).
    static std::int64_t storedCount(Database& db);

  private:
    using Slot = std::tuple<std::int64_t, std::string, std::string>;  // user, operation, key hash
    enum class Claim { Ours, Stored, OtherContent, Busy };
    Claim claim(Database& db, const Request& request, const Slot& slot, Answer& stored);
    void finish(Database& db, const Request& request, const Slot& slot, const Answer& answer);

    Limits limits_;
    std::mutex mutex_;
    std::condition_variable finished_;
    // Requests running now, by slot, with their content digest.
    std::map<Slot, std::string> running_;
};

}  // namespace jardin::server
