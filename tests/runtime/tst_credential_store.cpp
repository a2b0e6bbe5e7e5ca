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
            // Clears any "pass" left in the keyring, without which the first read could find a
            // value and fail `!before`.
            co_await store.remove("pass");
            before = co_await store.read("pass");
            wrote = co_await store.write("pass", QString::fromUtf8("contraseña🔑"));
            after = co_await store.read("pass");
            co_await store.remove("pass");
            removed = co_await store.read("pass");
            done = true;
        };
        // `routine` stays a named local because its captures live in the lambda, not in the
        // coroutine, which still uses them after each wait.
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
        QVERIFY(laterReadAnswers());
        QVERIFY(!resumed);
    }

    // A held store answers nothing until it is released; a routine stopped meanwhile never
    // resumes, and the jobs of the others start on release.
    void heldStoreWaitsForItsRelease() {
        auto& store = Platform::instance().credentials();
        bool written = false;
        Component writer;
        writer.routines.start([](bool& done) -> Routine {
            done = co_await Platform::instance().credentials().write("pass", "guardada");
        }(written));
        QVERIFY(platform->waitFor([&] { return written; }, 20000));

        store.hold();
        Component owner, stopped;
        std::optional<QString> answer;
        bool answered = false, stoppedResumed = false;
        owner.routines.start([](std::optional<QString>& out, bool& done) -> Routine {
            out = co_await Platform::instance().credentials().read("pass");
            done = true;
        }(answer, answered));
        stopped.routines.start([](bool& resumed) -> Routine {
            co_await Platform::instance().credentials().read("pass");
            resumed = true;
        }(stoppedResumed));
        QTest::qWait(300);
        QVERIFY(!answered);
        stopped.routines.stopAll();

        store.release();
        QVERIFY(platform->waitFor([&] { return answered; }, 20000));
        QCOMPARE(answer.value_or(QString()), QString("guardada"));
        QVERIFY(laterReadAnswers());
        QVERIFY(!stoppedResumed);
    }

  private:
    // A read started now answers; the keychain runs its jobs one at a time, so every job started
    // before it has finished by then.
    bool laterReadAnswers() {
        Component reader;
        bool answered = false;
        reader.routines.start([](bool& done) -> Routine {
            co_await Platform::instance().credentials().read("pass");
            done = true;
        }(answered));
        return platform->waitFor([&] { return answered; }, 20000);
    }

    std::unique_ptr<test::TestPlatform> platform;
};

QTEST_GUILESS_MAIN(CredentialStoreTest)
#include "tst_credential_store.moc"
