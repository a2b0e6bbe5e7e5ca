/*
 * Checks how long an alert stays up and what is left once it goes. Each test builds a fresh
 * TestPlatform before the panel, shows an alert, and moves the manual clock to the last
 * millisecond before the deadline and then onto it. The outcome is read from the label, the
 * animator's flag, the panel's routines and the clock's pending timers.
 */
#include <QTest>

#include "TestPlatform.h"
#include "runtime/view/Animator.h"
#include "runtime/view/TextLabel.h"
#include "ui/AlertPanel.h"

using namespace jardin;

namespace {
// A panel wired to its own label and animator. The panel is declared last, so it is destroyed
// first, while the two objects it points to still exist.
struct Alert {
    TextLabel label;
    Animator animator;
    AlertPanel panel;
    explicit Alert(float warningTime) {
        panel.setAlertPanelDescTMP(&label);
        panel.setPanelAnimator(&animator);
        panel.setWarningTime(warningTime);
        panel.complete();
    }
    bool shown() const { return animator.getBool("active"); }
};
}  // namespace

class AlertPanelTest : public QObject {
    Q_OBJECT
  private slots:
    void showsTheTextForWarningTime() {
        test::TestPlatform platform;
        Alert alert(3.0f);
        alert.panel.ShowAlertPanel("Error en servicio de login");
        QVERIFY(alert.shown());
        QCOMPARE(alert.label.text(), QString("Error en servicio de login"));

        // 3.0 s is 3000 ms: at 2999 the alert still shows, and one more millisecond hides it and
        // empties the label.
        platform.clock().advance(2999);
        QVERIFY(alert.shown());
        platform.clock().advance(1);
        QVERIFY(!alert.shown());
        QCOMPARE(alert.label.text(), QString());
        QCOMPARE(alert.panel.routines.count(), 0);
    }

    void aSecondAlertGetsItsFullTime() {
        test::TestPlatform platform;
        Alert alert(3.0f);
        alert.panel.ShowAlertPanel("primero");
        platform.clock().advance(2000);
        alert.panel.ShowAlertPanel("segundo");
        QCOMPARE(alert.label.text(), QString("segundo"));
        // The second alert replaces the first one's timer instead of adding another.
        QCOMPARE(platform.clock().pendingTimers(), 1);

        // The first alert would have ended 1000 ms into this step. Being up at 2000 + 2999 = 4999
        // ms shows that the time restarted with the second.
        platform.clock().advance(2999);
        QVERIFY(alert.shown());
        QCOMPARE(alert.label.text(), QString("segundo"));
        platform.clock().advance(1);
        QVERIFY(!alert.shown());
    }

    void warningTimeComesFromTheView() {
        test::TestPlatform platform;
        Alert alert(1.5f);
        alert.panel.ShowAlertPanel("hola");
        platform.clock().advance(1499);
        QVERIFY(alert.shown());
        platform.clock().advance(1);
        QVERIFY(!alert.shown());
    }

    void hidingEarlyStopsTheTimer() {
        test::TestPlatform platform;
        Alert alert(3.0f);
        alert.panel.ShowAlertPanel("hola");
        alert.panel.HideAlertPanel();
        QVERIFY(!alert.shown());
        QCOMPARE(alert.label.text(), QString());
        QCOMPARE(platform.clock().pendingTimers(), 0);
        QCOMPARE(alert.panel.routines.count(), 0);

        // A later alert is not cut short by the stopped one.
        platform.clock().advance(1000);
        alert.panel.ShowAlertPanel("otra vez");
        platform.clock().advance(2999);
        QVERIFY(alert.shown());
    }

    void destroyingThePanelCancelsTheTimer() {
        test::TestPlatform platform;
        {
            Alert alert(3.0f);
            alert.panel.ShowAlertPanel("hola");
            QCOMPARE(platform.clock().pendingTimers(), 1);
        }
        // The inner scope has destroyed the panel, and its timer went with it.
        QCOMPARE(platform.clock().pendingTimers(), 0);
        // Runs past the old deadline, where a callback left behind would reach a destroyed panel.
        platform.clock().advance(5000);
    }

    void unboundPanelStillTimesOut() {
        test::TestPlatform platform;
        // No label, animator or warning time is set, so this also shows that the panel copes
        // without them and that its default time is at most 3 s.
        AlertPanel panel;
        panel.complete();
        panel.ShowAlertPanel("sin vista");
        QCOMPARE(panel.routines.count(), 1);
        platform.clock().advance(3000);
        QCOMPARE(panel.routines.count(), 0);
    }
};

QTEST_GUILESS_MAIN(AlertPanelTest)
#include "tst_alert_panel.moc"
