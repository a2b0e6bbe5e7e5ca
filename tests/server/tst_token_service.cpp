// Session tokens on their own: a sign-out refuses that one token and no other, and what is kept of
// sign-outs stays small however many there are.

#include <QtTest>

#include <chrono>
#include <string>

#include "TokenService.h"

using jardin::server::TokenClaims;
using jardin::server::TokenService;

namespace {

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

class TestTokenService : public QObject {
    Q_OBJECT

  private slots:
    void signOutRefusesThatTokenAlone();
    void expiredSignOutsAreForgotten();
};

void TestTokenService::signOutRefusesThatTokenAlone() {
    TokenService tokens("secreto de prueba", 3600);
    const std::string phone = tokens.issue(7, "familia.gomez@jardin.demo", "parent");
    const std::string tablet = tokens.issue(7, "familia.gomez@jardin.demo", "parent");
    const auto claims = tokens.verify(phone);
    QVERIFY(claims);
    QCOMPARE(claims->id.size(), std::size_t(16));
    tokens.revoke(*claims);
    QVERIFY(!tokens.verify(phone));
    QVERIFY(tokens.verify(tablet));
}

void TestTokenService::expiredSignOutsAreForgotten() {
    TokenService tokens("secreto de prueba", 3600);
    // A day of sign-outs whose tokens have expired since.
    for (int i = 0; i < 10000; ++i) {
        TokenClaims claims;
        claims.id = "expirado" + std::to_string(i);
        claims.expiresAt = secondsNow() - 1;
        tokens.revoke(claims);
    }
    QVERIFY2(tokens.revokedCount() <= 128, qPrintable(QString::number(tokens.revokedCount())));
    // Those still valid are all kept.
    for (int i = 0; i < 1000; ++i) {
        const auto claims = tokens.verify(tokens.issue(i, "familia.gomez@jardin.demo", "parent"));
        QVERIFY(claims);
        tokens.revoke(*claims);
    }
    QVERIFY(tokens.revokedCount() >= 1000);
}

QTEST_GUILESS_MAIN(TestTokenService)
#include "tst_token_service.moc"
