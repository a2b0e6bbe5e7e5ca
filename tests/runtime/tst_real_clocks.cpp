// The real clocks: the frame clock driven by a window's rendered frames, and timers that never
// fire early.
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTest>
#include <atomic>

#include "runtime/Awaitables.h"
#include "runtime/Clock.h"
#include "runtime/Component.h"
#include "runtime/FrameClock.h"
#include "runtime/Platform.h"

using namespace jardin;

namespace {

// Counts the frames of a window: each one synchronises the scene with the render thread (which
// may skip drawing a frame in which nothing changed).
struct CountedWindow {
    QQuickWindow window;
    std::atomic<int> frames = 0;  // the threaded render loop synchronises on its own thread
    CountedWindow() {
        window.resize(120, 120);
        QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, &window, [this] { ++frames; },
            Qt::DirectConnection);
    }
    bool show() {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        QTest::qWait(200);  // the frames of showing it
        return true;
    }
};

class Waiting : public Component {
  public:
    Routine countFrames(int count, QList<int>* framesSeen, const std::atomic<int>* windowFrames) {
        for (int i = 0; i < count; ++i) {
            co_await nextFrame();
            framesSeen->append(*windowFrames);
        }
    }
    Routine waitSeconds(double s, QElapsedTimer* clock, qint64* elapsedMs) {
        co_await seconds(s);
        *elapsedMs = clock->elapsed();
    }
};

}  // namespace

class RealClocksTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { Platform::instance().reset(); }

    void aWindowDrawsNothingWhileNothingWaits() {
        CountedWindow w;
        QVERIFY(w.show());
        FrameClock clock;
        clock.setWindow(&w.window);
        const int frames = w.frames;
        QTest::qWait(300);
        QCOMPARE(w.frames, frames);
        QVERIFY(!clock.isTicking());
        QCOMPARE(clock.frameCount(), quint64(0));
    }

    // Each tick is a frame the window rendered, one tick per frame, and the clock falls silent
    // again when the last waiter is done.
    void waitersTickOncePerRenderedFrame() {
        CountedWindow w;
        QVERIFY(w.show());
        Platform::instance().setFrameClock(std::make_unique<FrameClock>());
        FrameClock& clock = Platform::instance().frameClock();
        clock.setWindow(&w.window);
        Waiting waiting;
        QList<int> framesSeen;
        const int framesBefore = w.frames;
        waiting.routines.start(waiting.countFrames(5, &framesSeen, &w.frames));
        QTRY_COMPARE_WITH_TIMEOUT(framesSeen.size(), 5, 5000);
        QCOMPARE(clock.frameCount(), quint64(5));
        QTest::qWait(100);
        // Five frames asked for and made (one more may have been asked for by the last tick's
        // waiter before it was done); the threaded render loop synchronises a frame after its
        // tick, so the frames seen at the ticks may lag by one.
        const int rendered = w.frames - framesBefore;
        QVERIFY2(rendered >= 5 && rendered <= 6, qPrintable(QString::number(rendered)));
        for (int i = 1; i < framesSeen.size(); ++i)
            QVERIFY(framesSeen[i] >= framesSeen[i - 1]);
        QVERIFY(framesSeen.last() - framesSeen.first() >= 3);
        const int frames = w.frames;
        QVERIFY(!clock.isTicking());
        QTest::qWait(300);
        QCOMPARE(w.frames, frames);
        QCOMPARE(clock.frameCount(), quint64(5));
    }

    void aCancelledWaitAsksForNoMoreFrames() {
        CountedWindow w;
        QVERIFY(w.show());
        FrameClock clock;
        clock.setWindow(&w.window);
        bool ran = false;
        clock.cancel(clock.wait(FrameClock::Phase::Frame, [&] { ran = true; }));
        QVERIFY(!clock.isTicking());
        QTest::qWait(100);
        const int frames = w.frames;
        QTest::qWait(300);
        QCOMPARE(w.frames, frames);
        QVERIFY(!ran);
        QCOMPARE(clock.frameCount(), quint64(0));
    }

    // Not shown, the window renders nothing; the clock goes on with its timer.
    void aWindowNotShownLeavesTheTimerToTick() {
        QQuickWindow window;
        FrameClock clock;
        clock.setWindow(&window);
        int ran = 0;
        clock.wait(FrameClock::Phase::Frame, [&] { ++ran; });
        QTRY_COMPARE_WITH_TIMEOUT(ran, 1, 1000);
        QVERIFY(!clock.isTicking());
    }

    void aDestroyedWindowLeavesTheTimerToTick() {
        FrameClock clock;
        {
            CountedWindow w;
            QVERIFY(w.show());
            clock.setWindow(&w.window);
        }
        QCOMPARE(clock.window(), nullptr);
        bool ran = false;
        clock.wait(FrameClock::Phase::Frame, [&] { ran = true; });
        QTRY_VERIFY_WITH_TIMEOUT(ran, 1000);
    }

    // Waits of seconds (polls, refreshes, alerts, confirmations) last at least their time: a
    // coarse timer may fire up to 5 % early.
    void realWaitsNeverEndEarly() {
        const QList<int> waitsMs{2000, 3000, 5000};
        RealClock clock;
        QElapsedTimer started;
        started.start();
        QList<qint64> elapsed(waitsMs.size(), -1);
        for (int i = 0; i < waitsMs.size(); ++i)
            clock.startTimer(waitsMs[i], [&, i] { elapsed[i] = started.elapsed(); });
        Waiting waiting;
        qint64 routineMs = -1;
        waiting.routines.start(waiting.waitSeconds(2.5, &started, &routineMs));
        QTRY_VERIFY_WITH_TIMEOUT(elapsed.last() >= 0 && routineMs >= 0, 10000);
        for (int i = 0; i < waitsMs.size(); ++i) {
            QVERIFY2(elapsed[i] >= waitsMs[i],
                     qPrintable(QStringLiteral("%1 ms wait ended after %2 ms")
                                    .arg(waitsMs[i])
                                    .arg(elapsed[i])));
            QVERIFY(elapsed[i] < waitsMs[i] + 1000);
        }
        QVERIFY2(routineMs >= 2500, qPrintable(QString::number(routineMs)));
        QCOMPARE(clock.pendingTimers(), 0);
    }
};

QTEST_MAIN(RealClocksTest)
#include "tst_real_clocks.moc"
