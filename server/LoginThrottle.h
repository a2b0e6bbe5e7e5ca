#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

namespace jardin::server {

// Failed logins, counted per account, per client address and per (account, address) pair.
//
// An attempt is reserved before its password is checked: the reservation counts as a failure in
// flight, so parallel requests cannot all slip past the limit while the slow hash runs. Each key
// lets through `freeFailures` + 1 checks; past that it closes for a backoff that doubles from
// `firstBackoff` up to `longestBackoff`, and then lets one check at a time through.
//
// Whom a lock stops: the pair's own lock always applies. The account's lock (guesses from
// everywhere) and the address's lock (one address guessing many accounts, kept higher than the
// account's since a school's Wi-Fi serves many families) apply only to pairs that are not trusted:
// an account that signed in with its password from an address within `trustFor` keeps signing in
// from there. So a stranger can lock an account out of new places, but not out of the family's
// home or the school where it signs in, and a flood of failures from a shared address leaves the
// families who use it signing in.
//
// Memory is bounded: at most `maxKeys` failure records and `maxKeys` trusted pairs. A new record
// pushes out the oldest one that is neither locked, past its limit nor in flight; when every record
// is, the attempt is refused rather than a lock forgotten. A record is forgotten `forgetAfter` its
// last failure once its lock has ended. A success clears its pair only.
class LoginThrottle {
  public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        int freeFailuresPerAccount = 5;
        int freeFailuresPerAddress = 20;
        std::chrono::milliseconds firstBackoff{5 * 60 * 1000};
        std::chrono::milliseconds longestBackoff{60 * 60 * 1000};
        std::chrono::milliseconds forgetAfter{15 * 60 * 1000};
        std::chrono::hours trustFor{30 * 24};
        std::size_t maxKeys = 10000;
        std::function<Clock::time_point()> clock = [] { return Clock::now(); };
    };

    // A reserved check. Unless it is reported as succeeded, it counts as a failure.
    class Attempt {
      public:
        Attempt(Attempt&& other) noexcept;
        Attempt& operator=(Attempt&&) = delete;
        ~Attempt();
        void succeeded();
        void failed();

      private:
        friend class LoginThrottle;
        Attempt(LoginThrottle& throttle, std::string account, std::string address)
            : throttle_(&throttle), account_(std::move(account)), address_(std::move(address)) {}
        LoginThrottle* throttle_;
        std::string account_, address_;
    };

    explicit LoginThrottle(Limits limits) : limits_(std::move(limits)) {}

    // A check of a password for `account` from `address`, or nothing when it must not be checked.
    std::optional<Attempt> reserve(const std::string& account, const std::string& address);

    // Checks let through since the start.
    std::size_t admitted() const;

  private:
    enum class Kind { Account, Address, Pair };
    using Key = std::tuple<Kind, std::string, std::string>;
    struct Record {
        int failures = 0;
        int pending = 0;
        Clock::time_point last;
        Clock::time_point closedUntil;
    };

    void settle(const std::string& account, const std::string& address, bool passed);
    bool isTrusted(const Key& pair, Clock::time_point now);
    int freeFailures(Kind kind) const;
    bool admits(const Record& record, int freeFailures, Clock::time_point now) const;
    bool mustKeep(const Key& key, const Record& record, Clock::time_point now) const;
    Record* find(const Key& key, Clock::time_point now);
    Record* findOrAdd(const Key& key, Clock::time_point now);
    void countFailure(Kind kind, Record& record, Clock::time_point now);
    void trust(const Key& pair, Clock::time_point now);

    const Limits limits_;
    mutable std::mutex mutex_;
    std::map<Key, Record> records_;
    std::map<Key, Clock::time_point> trusted_;
    std::size_t admitted_ = 0;
};

}  // namespace jardin::server
