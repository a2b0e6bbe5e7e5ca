#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace jardin::server {

// Failed logins per account and per client address. The first `freeFailures` failures of a key
// cost nothing; each further one closes the key for a backoff that doubles from `firstBackoff` up
// to `longestBackoff`. A key forgets its failures `forgetAfter` its last one; a successful login
// clears its account (not its address, so that one good account does not reopen an address that
// guesses others). The number of keys kept is bounded; the oldest go first.
class LoginThrottle {
  public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        int freeFailuresPerAccount = 5;
        int freeFailuresPerAddress = 20;
        std::chrono::milliseconds firstBackoff{1000};
        std::chrono::milliseconds longestBackoff{5 * 60 * 1000};
        std::chrono::milliseconds forgetAfter{15 * 60 * 1000};
        std::size_t maxKeys = 10000;
    };

    explicit LoginThrottle(Limits limits) : limits_(limits) {}

    // Whether a login for `account` from `address` may be checked now.
    bool allows(const std::string& account, const std::string& address);
    void failed(const std::string& account, const std::string& address);
    void succeeded(const std::string& account);

  private:
    struct Record {
        int failures = 0;
        Clock::time_point last;
        Clock::time_point closedUntil;
    };

    bool open(const std::string& key, Clock::time_point now);
    void count(const std::string& key, int freeFailures, Clock::time_point now);

    const Limits limits_;
    std::mutex mutex_;
    std::map<std::string, Record> records_;
};

}  // namespace jardin::server
