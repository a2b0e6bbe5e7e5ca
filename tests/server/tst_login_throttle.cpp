// The login throttle on its own, with a manual clock: attempts counted before their check, locks
// that a flood does not push out, and whom a lock stops.

#include <QtTest>

#include <optional>
#include <string>
#include <vector>

#include "LoginThrottle.h"

using jardin::server::LoginThrottle;

namespace {

constexpr const char* kVictim = "familia.perez@jardin.demo";
constexpr const char* kFamily = "familia.gomez@jardin.demo";
constexpr const char* kAttacker = "203.0.113.7";
constexpr const char* kSchool = "198.51.100.20";
constexpr const char* kHome = "192.0.2.44";

struct ManualClock {
    LoginThrottle::Clock::time_point now{std::chrono::hours(1)};
};

LoginThrottle::Limits limitsOn(ManualClock& clock) {
    LoginThrottle::Limits limits;
    limits.clock = [&clock] { return clock.now; };
    return limits;
}

// Reserves a check and reports it as failed; false when the check was refused.
bool fail(LoginThrottle& throttle, const std::string& account, const std::string& address) {
    auto attempt = throttle.reserve(account, address);
    if (!attempt) {
        return false;
    }
    attempt->failed();
    return true;
}

bool signIn(LoginThrottle& throttle, const std::string& account, const std::string& address) {
    auto attempt = throttle.reserve(account, address);
    if (!attempt) {
        return false;
    }
    attempt->succeeded();
    return true;
}

}  // namespace

class TestLoginThrottle : public QObject {
    Q_OBJECT

  private slots:
    void checksInFlightCount();
    void lockEndsAndItsBackoffDoubles();
    void floodKeepsLockedRecords();
    void sharedAddress_data();
    void sharedAddress();
    void lockedAccountFromItsOwnAddresses();
};

void TestLoginThrottle::checksInFlightCount() {
    ManualClock clock;
    LoginThrottle throttle(limitsOn(clock));
    std::vector<LoginThrottle::Attempt> inFlight;
    for (int i = 0; i < 40; ++i) {
        if (auto attempt = throttle.reserve(kVictim, kAttacker)) {
            inFlight.push_back(std::move(*attempt));
        }
    }
    QCOMPARE(inFlight.size(), std::size_t(6));
    QCOMPARE(throttle.admitted(), std::size_t(6));

    // A check that ends without an answer counts as a failure.
    inFlight.clear();
    QVERIFY(!throttle.reserve(kVictim, kAttacker));
    QCOMPARE(throttle.admitted(), std::size_t(6));
}

void TestLoginThrottle::lockEndsAndItsBackoffDoubles() {
    ManualClock clock;
    auto limits = limitsOn(clock);
    limits.firstBackoff = std::chrono::minutes(5);
    LoginThrottle throttle(limits);
    for (int i = 0; i < 6; ++i) {
        QVERIFY(fail(throttle, kVictim, kAttacker));
    }
    QVERIFY(!throttle.reserve(kVictim, kAttacker));

    clock.now += std::chrono::minutes(5);
    {
        // Past the limit, one check at a time.
        auto attempt = throttle.reserve(kVictim, kAttacker);
        QVERIFY(attempt);
        QVERIFY(!throttle.reserve(kVictim, kAttacker));
        attempt->failed();
    }
    clock.now += std::chrono::minutes(9);
    QVERIFY(!throttle.reserve(kVictim, kAttacker));
    clock.now += std::chrono::minutes(1);
    QVERIFY(fail(throttle, kVictim, kAttacker));
}

// A flood of failures at other accounts from many addresses fills the records, but the locked
// account stays locked.
void TestLoginThrottle::floodKeepsLockedRecords() {
    ManualClock clock;
    LoginThrottle throttle(limitsOn(clock));
    for (int i = 0; i < 6; ++i) {
        QVERIFY(fail(throttle, kVictim, kAttacker));
    }
    QVERIFY(!throttle.reserve(kVictim, kAttacker));

    int checked = 0;
    for (int address = 0; address < 520; ++address) {
        const std::string from =
            "10.0." + std::to_string(address / 256) + "." + std::to_string(address % 256);
        for (int guess = 0; guess < 20; ++guess) {
            clock.now += std::chrono::milliseconds(1);
            checked += fail(throttle, "x" + std::to_string(address * 20 + guess) + "@x.demo", from)
                           ? 1
                           : 0;
        }
    }
    QVERIFY(checked > 1000);
    QVERIFY(!throttle.reserve(kVictim, kAttacker));
    QVERIFY(!throttle.reserve(kVictim, "10.9.9.9"));
}

void TestLoginThrottle::sharedAddress_data() {
    QTest::addColumn<bool>("guessesAtManyAccounts");
    QTest::addColumn<bool>("familySignedInThereBefore");
    QTest::addColumn<bool>("familyChecked");
    QTest::newRow("21 guesses at one account, family new there") << false << false << true;
    QTest::newRow("21 guesses at one account, family known there") << false << true << true;
    QTest::newRow("21 guesses at as many accounts, family known there") << true << true << true;
    QTest::newRow("21 guesses at as many accounts, family new there") << true << false << false;
}

// Failures from a school's shared address do not stop the families who sign in from there.
void TestLoginThrottle::sharedAddress() {
    QFETCH(bool, guessesAtManyAccounts);
    QFETCH(bool, familySignedInThereBefore);
    QFETCH(bool, familyChecked);

    ManualClock clock;
    LoginThrottle throttle(limitsOn(clock));
    if (familySignedInThereBefore) {
        QVERIFY(signIn(throttle, kFamily, kSchool));
    }
    for (int i = 0; i < 21; ++i) {
        fail(throttle, guessesAtManyAccounts ? "x" + std::to_string(i) + "@x.demo" : kVictim,
             kSchool);
    }
    QCOMPARE(signIn(throttle, kFamily, kSchool), familyChecked);
}

// A stranger can lock an account out of new places but not out of those it signs in from; there
// its own failures still lock it.
void TestLoginThrottle::lockedAccountFromItsOwnAddresses() {
    ManualClock clock;
    LoginThrottle throttle(limitsOn(clock));
    QVERIFY(signIn(throttle, kVictim, kHome));
    for (int i = 0; i < 6; ++i) {
        QVERIFY(fail(throttle, kVictim, kAttacker));
    }
    QVERIFY(!throttle.reserve(kVictim, kAttacker));
    QVERIFY(!throttle.reserve(kVictim, kSchool));
    QVERIFY(signIn(throttle, kVictim, kHome));
    QVERIFY(!throttle.reserve(kVictim, kAttacker));

    for (int i = 0; i < 6; ++i) {
        QVERIFY(fail(throttle, kVictim, kHome));
    }
    QVERIFY(!throttle.reserve(kVictim, kHome));
}

QTEST_GUILESS_MAIN(TestLoginThrottle)
#include "tst_login_throttle.moc"
