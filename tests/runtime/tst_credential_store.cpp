#include <QTest>

#include "TestPlatform.h"
#include "runtime/Component.h"
#include "runtime/Platform.h"

using namespace jardin;

// Runs against the real Secret Service of the test session's throwaway keyring.
class CredentialStoreTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { platform = std::make_unique<test::TestPlatform>(); }
    void cleanup() { platform.reset(); }

    void writeReadRemove() {
        Component owner;
        std::optional<QString> before, after, removed;
        bool wrote = false;
        bool done = false;
        auto routine = [&]() -> Routine {
            auto& store = Platform::instance().credentials();
            co_await store.remove("pass");
            before = co_await store.read("pass");
            wrote = co_await store.write("pass", QString::fromUtf8("contraseña🔑"));
            after = co_await store.read("pass");
            co_await store.remove("pass");
            removed = co_await store.read("pass");
            done = true;
        };
        owner.routines.start(routine());
        QVERIFY(platform->waitFor([&] { return done; }, 20000));
        QVERIFY(!before);
        QVERIFY(wrote);
        QCOMPARE(after.value_or(QString()), QString::fromUtf8("contraseña🔑"));
        QVERIFY(!removed);
    }

    void stoppedReadDropsItsAnswer() {
        Component owner;
        bool resumed = false;
        auto routine = [&]() -> Routine {
            co_await Platform::instance().credentials().read("pass");
            resumed = true;
        };
        owner.routines.start(routine());
        owner.routines.stopAll();
        QTest::qWait(300);
        QVERIFY(!resumed);
    }

  private:
    std::unique_ptr<test::TestPlatform> platform;
};

QTEST_GUILESS_MAIN(CredentialStoreTest)
#include "tst_credential_store.moc"
