#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "TestPlatform.h"
#include "runtime/Awaitables.h"
#include "runtime/Component.h"
#include "runtime/Scene.h"
#include "runtime/Ticks.h"

using namespace jardin;

namespace {

// A stand-in for a request: the answer arrives when the test says so.
struct FakeReply {
    // Filled in by wait(); the test calls it by hand to deliver the answer, even after a stop, to
    // play a reply that comes too late.
    Suspend<int>::Done done;
    bool cancelled = false;
    Suspend<int> wait() {
        return Suspend<int>([this](Suspend<int>::Done d) -> std::function<void()> {
            done = std::move(d);
            // The returned function is what a stop runs on a wait still pending; it only records
            // the fact, and `done` stays callable afterwards.
            return [this] { cancelled = true; };
        });
    }
};

class Probe : public Component {
    Q_OBJECT
  public:
    QStringList trace;
    Routine waitThenWrite(FakeReply& reply) {
        trace << "before";
        int answer = co_await reply.wait();
        trace << QString("answer %1").arg(answer);
    }
    Routine waitSeconds(double s) {
        co_await seconds(s);
        trace << "elapsed";
    }
    // Adds nothing to the trace; its result goes through co_return to the routine awaiting it, 21
    // becoming 42 in nestedTaskPassesItsValue.
    Task<int> twice(FakeReply& reply) { co_return 2 * co_await reply.wait(); }
    Routine nested(FakeReply& reply) {
        int v = co_await twice(reply);
        trace << QString("nested %1").arg(v);
    }
    // Waits a frame before it throws, so the error arises on a resume from the frame clock and not
    // inside routines.start().
    Task<int> failing() {
        co_await nextFrame();
        throw std::runtime_error("configuration missing");
    }
    Routine catchesNothing() {
        co_await failing();
        trace << "after failure";
    }
    // stopAll() is called from inside the routine it stops: the code after it still runs up to the
    // next co_await, and nothing beyond that may run.
    Routine stopsItself() {
        trace << "stopping";
        routines.stopAll();
        co_await nextFrame();
        trace << "after stop";
    }

  protected:
    void awake() override { trace << "awake"; }
    void onEnable() override { trace << "enable"; }
    void start() override { trace << "start"; }
    void onDisable() override { trace << "disable"; }
};

// What happened, in order, while a component ended.
QStringList endOrder;

// A component whose member a routine's local still reads when the routine is destroyed: a
// freed read for AddressSanitizer, a wrong order in `endOrder` for any build.
class Keeper : public Component {
    Q_OBJECT
  public:
    struct Member {
        std::vector<int> values{7};
        ~Member() { endOrder << "member destroyed"; }
    } member;

    struct ReadsMember {
        Keeper* keeper;
        ~ReadsMember() {
            endOrder << QString("routine local destroyed, read %1").arg(keeper->member.values[0]);
        }
    };
    Routine holdMember() {
        ReadsMember local{this};
        co_await seconds(60);
    }
};

}  // namespace

class RoutinesTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { platform = std::make_unique<test::TestPlatform>(); }
    void cleanup() { platform.reset(); }

    void answerResumesRoutine() {
        Probe probe;
        FakeReply reply;
        probe.routines.start(probe.waitThenWrite(reply));
        QCOMPARE(probe.trace, QStringList{"before"});
        // The rest of the routine runs inside this call, so the trace can be compared at once
        // without a tick.
        reply.done(7);
        QCOMPARE(probe.trace, (QStringList{"before", "answer 7"}));
        QCOMPARE(probe.routines.count(), 0);
    }

    void stoppedRoutineNeverSeesItsAnswer() {
        Probe probe;
        FakeReply reply;
        probe.routines.start(probe.waitThenWrite(reply));
        probe.routines.stopAll();
        QVERIFY(reply.cancelled);
        reply.done(7);  // the answer still arrives from the wire
        QCOMPARE(probe.trace, QStringList{"before"});
    }

    void stopOneLeavesOthers() {
        Probe probe;
        FakeReply a, b;
        auto first = probe.routines.start(probe.waitThenWrite(a));
        probe.routines.start(probe.waitThenWrite(b));
        probe.routines.stop(first);
        QVERIFY(!probe.routines.isRunning(first));
        a.done(1);
        b.done(2);
        QCOMPARE(probe.trace, (QStringList{"before", "before", "answer 2"}));
    }

    void destroyingComponentEndsItsRoutines() {
        FakeReply reply;
        QStringList* trace;
        {
            auto probe = std::make_unique<Probe>();
            probe->routines.start(probe->waitThenWrite(reply));
            probe->routines.start(probe->waitSeconds(3));
            trace = &probe->trace;
            QCOMPARE(platform->clock().pendingTimers(), 1);
            Q_UNUSED(trace);
            probe.release()->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(reply.cancelled);
        QCOMPARE(platform->clock().pendingTimers(), 0);
        QCOMPARE(platform->frames().waiting(), 0);
    }

    // However a component ends, its routines are gone before its derived class's members.
    void routinesStopBeforeMembersAreDestroyed_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("deleted later") << "deleted later";
        QTest::newRow("child of a deleted object") << "child";
        QTest::newRow("in a QML tree") << "qml";
        QTest::newRow("after its scene ended") << "scene";
    }
    void routinesStopBeforeMembersAreDestroyed() {
        QFETCH(QString, ending);
        qmlRegisterType<Keeper>("Jardin.Test", 1, 0, "Keeper");
        QQmlEngine engine;
        std::unique_ptr<QObject> owner;
        Keeper* keeper = nullptr;
        if (ending == "qml") {
            QQmlComponent tree(&engine);
            tree.setData(
                "import QtQml\nimport Jardin.Test\n"
                "QtObject { property QtObject keeper: Keeper {} }",
                QUrl("qrc:/test/Tree.qml"));
            owner.reset(tree.create());
            QVERIFY2(owner, qPrintable(tree.errorString()));
            const auto found = owner->findChildren<Keeper*>();
            QCOMPARE(found.size(), 1);
            keeper = found.first();
        } else {
            owner = std::make_unique<QObject>();
            keeper = new Keeper;
            keeper->setParent(owner.get());
            keeper->complete();
        }
        keeper->routines.start(keeper->holdMember());
        QCOMPARE(keeper->routines.count(), 1);
        endOrder.clear();

        if (ending == "deleted later") {
            keeper->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else if (ending == "scene") {
            Scene::end();
        }
        owner.reset();
        QCOMPARE(endOrder, (QStringList{"routine local destroyed, read 7", "member destroyed"}));
    }

    void manualClockMakesThreeSecondsExact() {
        Probe probe;
        probe.routines.start(probe.waitSeconds(3));
        // 2999 ms leaves the wait one millisecond short of 3 s, and the next advance(1) reaches it
        // exactly, so an early end and a late one both fail.
        platform->clock().advance(2999);
        QVERIFY(probe.trace.isEmpty());
        platform->clock().advance(1);
        QCOMPARE(probe.trace, QStringList{"elapsed"});
    }

    void nestedTaskPassesItsValue() {
        Probe probe;
        FakeReply reply;
        probe.routines.start(probe.nested(reply));
        reply.done(21);
        QCOMPARE(probe.trace, QStringList{"nested 42"});
    }

    void stoppingDuringNestedTaskDestroysBoth() {
        Probe probe;
        FakeReply reply;
        probe.routines.start(probe.nested(reply));
        probe.routines.stopAll();
        QVERIFY(reply.cancelled);
        reply.done(21);
        QVERIFY(probe.trace.isEmpty());
    }

    void errorEndsOnlyTheAskingRoutine() {
        Probe probe;
        FakeReply reply;
        probe.routines.start(probe.catchesNothing());
        probe.routines.start(probe.waitThenWrite(reply));
        // Qt Test fails the test if this warning does not come, so it proves that the exception
        // was caught and logged and did not escape from tick().
        QTest::ignoreMessage(QtWarningMsg, "Routine ended by error: configuration missing");
        platform->tick();
        reply.done(5);
        QCOMPARE(probe.trace, (QStringList{"before", "answer 5"}));
        QCOMPARE(probe.routines.count(), 0);
    }

    void routineStoppingItselfRunsNothingAfterItsNextWait() {
        Probe probe;
        probe.routines.start(probe.stopsItself());
        platform->tick(2);
        QCOMPARE(probe.trace, QStringList{"stopping"});
        QCOMPARE(probe.routines.count(), 0);
        QCOMPARE(platform->frames().waiting(), 0);
    }

    void untilChecksOncePerFrame() {
        Probe probe;
        int checks = 0;
        bool ready = false;
        auto routine = [&]() -> Routine {
            co_await until([&] {
                ++checks;
                return ready;
            });
            probe.trace << "ready";
        };
        probe.routines.start(routine());
        // The predicate runs once at the await itself, then once a frame: 1, then 4 after three
        // ticks, and a fifth time when it finds `ready` true. The last three ticks must not add to
        // that count.
        QCOMPARE(checks, 1);
        platform->tick(3);
        QCOMPARE(checks, 4);
        ready = true;
        platform->tick();
        QCOMPARE(probe.trace, QStringList{"ready"});
        platform->tick(3);
        QCOMPARE(checks, 5);
    }

    void endOfFrameRunsAfterFrameWaiters() {
        Probe probe;
        auto late = [&]() -> Routine {
            co_await endOfFrame();
            probe.trace << "end";
        };
        auto early = [&]() -> Routine {
            co_await nextFrame();
            probe.trace << "frame";
        };
        // Started first on purpose, so that only the phase, not the order of starting, can put
        // "end" last.
        probe.routines.start(late());
        probe.routines.start(early());
        platform->tick();
        QCOMPARE(probe.trace, (QStringList{"frame", "end"}));
    }

    void lifeCycleOrder() {
        ViewObject view;
        Probe probe;
        probe.setViewObject(&view);
        probe.complete();
        QCOMPARE(probe.trace, (QStringList{"awake", "enable"}));
        // start() comes with a frame, not with complete(), and only once: the second enable below
        // brings another "enable" but no "start".
        platform->tick();
        QCOMPARE(probe.trace, (QStringList{"awake", "enable", "start"}));
        view.setActive(false);
        view.setActive(true);
        platform->tick();
        QCOMPARE(probe.trace, (QStringList{"awake", "enable", "start", "disable", "enable"}));
    }

    void startWaitsForFirstEnable() {
        ViewObject view;
        view.setActive(false);
        Probe probe;
        probe.setViewObject(&view);
        probe.complete();
        platform->tick(2);
        QCOMPARE(probe.trace, QStringList{"awake"});
        view.setActive(true);
        platform->tick();
        QCOMPARE(probe.trace, (QStringList{"awake", "enable", "start"}));
    }

    void sceneFindsLiveComponents() {
        QCOMPARE(Scene::find<Probe>(), nullptr);
        auto a = std::make_unique<Probe>();
        Probe b;
        QCOMPARE(Scene::find<Probe>(), a.get());
        QCOMPARE(Scene::findAll<Probe>().size(), 2);
        a.reset();
        QCOMPARE(Scene::find<Probe>(), &b);
    }

    // The old scene's objects are deleted after the next scene was created: they must be out of
    // the way by then.
    void sceneEndRetiresItsComponents() {
        ViewObject hidden;
        hidden.setActive(false);
        ViewObject shown;
        Probe off;
        off.setViewObject(&hidden);
        off.complete();
        Probe on;
        on.setViewObject(&shown);
        on.complete();
        on.routines.start(on.waitSeconds(1));
        QCOMPARE(Scene::findEnabled<Probe>(), &on);

        // Runs onDisable() on the enabled component and ends its routines, while the component
        // objects stay alive; `off` was never enabled, so it gets no "disable".
        Scene::end();
        QCOMPARE(on.trace, (QStringList{"awake", "enable", "disable"}));
        QCOMPARE(off.trace, QStringList{"awake"});
        QCOMPARE(Scene::find<Probe>(), nullptr);
        QCOMPARE(on.routines.count(), 0);
        Probe next;
        next.complete();
        QCOMPARE(Scene::find<Probe>(), &next);

        // Switching the retired components' view objects, letting the timer's second pass and
        // playing a frame must leave both traces as they were.
        hidden.setActive(true);
        shown.setActive(false);
        shown.setActive(true);
        platform->clock().advance(1000);
        platform->tick();
        QCOMPARE(on.trace, (QStringList{"awake", "enable", "disable"}));  // never started again
        QCOMPARE(off.trace, QStringList{"awake"});
        QCOMPARE(next.trace, (QStringList{"awake", "enable", "start"}));
    }

    void realFrameClockIsIdleWhenNothingWaits() {
        FrameClock clock;
        QVERIFY(!clock.isTicking());
        bool ran = false;
        auto id = clock.wait(FrameClock::Phase::Frame, [&] { ran = true; });
        QVERIFY(clock.isTicking());
        QTRY_VERIFY_WITH_TIMEOUT(ran, 1000);
        QVERIFY(!clock.isTicking());
        // The other way to fall idle: the only waiter is cancelled instead of served.
        clock.cancel(clock.wait(FrameClock::Phase::Frame, [] {}));
        QVERIFY(!clock.isTicking());
        Q_UNUSED(id);
    }

    void ticks_data() {
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<qint64>("ticks");
        QTest::newRow("year one") << QDateTime(QDate(1, 1, 1), QTime(0, 0)) << qint64(0);
        QTest::newRow("2024-03-05")
            << QDateTime(QDate(2024, 3, 5), QTime(0, 0)) << qint64(638451936000000000);
        // 10:30:15.250 is 37815.25 s, which at 10,000,000 ticks a second is 378152500000 ticks on
        // top of the day's value.
        QTest::newRow("with time") << QDateTime(QDate(2024, 3, 5), QTime(10, 30, 15, 250))
                                   << qint64(638451936000000000 + 378152500000);
        QTest::newRow("leap day 2000")
            << QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59)) << qint64(630874655990000000);
    }
    void ticks() {
        QFETCH(QDateTime, local);
        QFETCH(qint64, ticks);
        QCOMPARE(Ticks::fromLocal(local), ticks);
        QCOMPARE(Ticks::toLocal(ticks), local);
    }

  private:
    std::unique_ptr<test::TestPlatform> platform;
};

QTEST_GUILESS_MAIN(RoutinesTest)
#include "tst_routines.moc"
