/*
 * Slows down repeated failed logins by keeping one record per account and one per address in a
 * single map. A caller asks allows() before checking a password and reports the outcome with
 * failed() or succeeded(). These three take the mutex; open() and count() rely on it being held
 * already.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace jardin::server {

namespace {

// The prefixes keep an account and an address with the same text from sharing a record.
std::string accountKey(const std::string& account) {
    return "account:" + account;
}

std::string addressKey(const std::string& address) {
    return "address:" + address;
}

}  // namespace

bool LoginThrottle::allows(const std::string& account, const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    return open(accountKey(account), now) && open(addressKey(address), now);
}

void LoginThrottle::failed(const std::string& account, const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    count(accountKey(account), limits_.freeFailuresPerAccount, now);
    count(addressKey(address), limits_.freeFailuresPerAddress, now);
}

void LoginThrottle::succeeded(const std::string& account) {
    std::lock_guard lock(mutex_);
    records_.erase(accountKey(account));
}

bool LoginThrottle::open(const std::string& key, Clock::time_point now) {
    const auto it = records_.find(key);
    if (it == records_.end()) {
        return true;
    }
    if (now - it->second.last > limits_.forgetAfter) {
        records_.erase(it);
        return true;
    }
    // Within the free failures closedUntil still has its default, the clock's epoch, so the key is
    // open.
    return now >= it->second.closedUntil;
}

void LoginThrottle::count(const std::string& key, int freeFailures, Clock::time_point now) {
    auto it = records_.find(key);
    if (it != records_.end() && now - it->second.last > limits_.forgetAfter) {
        records_.erase(it);
        it = records_.end();
    }
    if (it == records_.end()) {
        // Only a new key can trigger this full scan, which drops the record whose last failure is
        // oldest.
        if (records_.size() >= limits_.maxKeys) {
            const auto oldest = std::min_element(
                records_.begin(), records_.end(),
                [](const auto& a, const auto& b) { return a.second.last < b.second.last; });
            records_.erase(oldest);
        }
        it = records_.emplace(key, Record{}).first;
    }
    Record& record = it->second;
    record.failures += 1;
    record.last = now;
    // With 5 free failures and the default limits, failure 6 closes the key for 1 s, failure 7 for
    // 2 s and failure 14 for 256 s; failure 15 would give 512 s and is cut to 300 s. The loop
    // stops at the limit, so a large count cannot overflow the backoff.
    const int over = record.failures - freeFailures;
    if (over > 0) {
        auto backoff = limits_.firstBackoff;
        for (int i = 1; i < over && backoff < limits_.longestBackoff; ++i) {
            backoff *= 2;
        }
        record.closedUntil = now + std::min(backoff, limits_.longestBackoff);
    }
}

}  // namespace jardin::server
