#include "LoginThrottle.h"

#include <algorithm>
#include <array>
#include <utility>

namespace jardin::server {

LoginThrottle::Attempt::Attempt(Attempt&& other) noexcept
    : throttle_(std::exchange(other.throttle_, nullptr)),
      account_(std::move(other.account_)),
      address_(std::move(other.address_)) {}

LoginThrottle::Attempt::~Attempt() {
    failed();
}

void LoginThrottle::Attempt::succeeded() {
    if (LoginThrottle* throttle = std::exchange(throttle_, nullptr)) {
        throttle->settle(account_, address_, true);
    }
}

void LoginThrottle::Attempt::failed() {
    if (LoginThrottle* throttle = std::exchange(throttle_, nullptr)) {
        throttle->settle(account_, address_, false);
    }
}

std::optional<LoginThrottle::Attempt> LoginThrottle::reserve(const std::string& account,
                                                             const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto now = limits_.clock();
    const std::array<Key, 3> keys{Key{Kind::Pair, account, address},
                                  Key{Kind::Account, account, ""}, Key{Kind::Address, "", address}};
    const std::size_t checked = isTrusted(keys[0], now) ? 1 : keys.size();
    for (std::size_t i = 0; i < checked; ++i) {
        const Record* record = find(keys[i], now);
        if (record && !admits(*record, freeFailures(std::get<Kind>(keys[i])), now)) {
            return std::nullopt;
        }
    }
    std::array<Record*, 3> reserved{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        reserved[i] = findOrAdd(keys[i], now);
        if (reserved[i]) {
            reserved[i]->pending += 1;
        } else if (i < checked) {
            for (Record* record : reserved) {
                if (record) {
                    record->pending -= 1;
                }
            }
            return std::nullopt;
        }
    }
    admitted_ += 1;
    return Attempt(*this, account, address);
}

std::size_t LoginThrottle::admitted() const {
    std::lock_guard lock(mutex_);
    return admitted_;
}

void LoginThrottle::settle(const std::string& account, const std::string& address, bool passed) {
    std::lock_guard lock(mutex_);
    const auto now = limits_.clock();
    const Key pair{Kind::Pair, account, address};
    for (const Key& key :
         {pair, Key{Kind::Account, account, ""}, Key{Kind::Address, "", address}}) {
        const auto it = records_.find(key);
        if (it == records_.end()) {
            continue;
        }
        Record& record = it->second;
        record.pending -= 1;
        if (!passed) {
            countFailure(std::get<Kind>(key), record, now);
        } else if (std::get<Kind>(key) == Kind::Pair) {
            // The account and the address keep their failures: a family signing in must not
            // give a stranger guessing elsewhere, or an address guessing others, a fresh start.
            record.failures = 0;
            record.closedUntil = {};
        }
    }
    if (passed) {
        trust(pair, now);
    }
}

bool LoginThrottle::isTrusted(const Key& pair, Clock::time_point now) {
    const auto it = trusted_.find(pair);
    if (it == trusted_.end()) {
        return false;
    }
    if (now - it->second > limits_.trustFor) {
        trusted_.erase(it);
        return false;
    }
    return true;
}

int LoginThrottle::freeFailures(Kind kind) const {
    return kind == Kind::Address ? limits_.freeFailuresPerAddress : limits_.freeFailuresPerAccount;
}

bool LoginThrottle::admits(const Record& record, int free, Clock::time_point now) const {
    return now >= record.closedUntil &&
           (record.failures + record.pending <= free || record.pending == 0);
}

bool LoginThrottle::mustKeep(const Key& key, const Record& record, Clock::time_point now) const {
    return record.pending > 0 || now < record.closedUntil ||
           record.failures > freeFailures(std::get<Kind>(key));
}

LoginThrottle::Record* LoginThrottle::find(const Key& key, Clock::time_point now) {
    const auto it = records_.find(key);
    if (it == records_.end()) {
        return nullptr;
    }
    const Record& record = it->second;
    if (record.pending == 0 && now >= record.closedUntil &&
        now - record.last > limits_.forgetAfter) {
        records_.erase(it);
        return nullptr;
    }
    return &it->second;
}

LoginThrottle::Record* LoginThrottle::findOrAdd(const Key& key, Clock::time_point now) {
    if (Record* record = find(key, now)) {
        return record;
    }
    if (records_.size() >= limits_.maxKeys) {
        auto oldest = records_.end();
        for (auto it = records_.begin(); it != records_.end(); ++it) {
            if (!mustKeep(it->first, it->second, now) &&
                (oldest == records_.end() || it->second.last < oldest->second.last)) {
                oldest = it;
            }
        }
        if (oldest == records_.end()) {
            return nullptr;
        }
        records_.erase(oldest);
    }
    Record& record = records_.emplace(key, Record{}).first->second;
    record.last = now;
    return &record;
}

void LoginThrottle::countFailure(Kind kind, Record& record, Clock::time_point now) {
    record.failures += 1;
    record.last = now;
    const int over = record.failures - freeFailures(kind);
    if (over > 0) {
        auto backoff = limits_.firstBackoff;
        for (int i = 1; i < over && backoff < limits_.longestBackoff; ++i) {
            backoff *= 2;
        }
        record.closedUntil = now + std::min(backoff, limits_.longestBackoff);
    }
}

void LoginThrottle::trust(const Key& pair, Clock::time_point now) {
    trusted_[pair] = now;
    if (trusted_.size() > limits_.maxKeys) {
        trusted_.erase(
            std::min_element(trusted_.begin(), trusted_.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; }));
    }
}

}  // namespace jardin::server
