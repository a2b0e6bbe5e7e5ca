#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "LogRecorder.h"
#include "TestPlatform.h"
#include "runtime/Log.h"
#include "runtime/view/TextLabel.h"
#include "ui/BuildVersionUI.h"
#include "ui/InfoPanel.h"
#include "ui/LoadState.h"
#include "ui/LoadingIcon.h"
#include "ui/ReloadLayout.h"
#include "ui/SafeArea.h"

using namespace jardin;

class CommonComponentsTest : public QObject {
    Q_OBJECT
  private slots:
    // "Reintentar" runs the request again only after a failure, a pull only when far enough and
    // not while loading, and only where the panel refreshes at all.
    void loadStateRetriesAfterAFailureAndRefreshesOnALongPull_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<qreal>("pulled");
        QTest::addColumn<int>("reruns");
        QTest::addColumn<int>("refreshes");
        using S = LoadState::Status;
        QTest::newRow("failed, short pull") << int(S::Failed) << 47.0 << 1 << 0;
        QTest::newRow("failed, long pull") << int(S::Failed) << 48.0 << 1 << 1;
        QTest::newRow("loading") << int(S::Loading) << 200.0 << 0 << 0;
        QTest::newRow("loaded") << int(S::Loaded) << 200.0 << 0 << 1;
        QTest::newRow("empty") << int(S::Empty) << 200.0 << 0 << 1;
        QTest::newRow("idle") << int(S::Idle) << 200.0 << 0 << 1;
    }
    void loadStateRetriesAfterAFailureAndRefreshesOnALongPull() {
        QFETCH(int, status);
        QFETCH(qreal, pulled);
        QFETCH(int, reruns);
        QFETCH(int, refreshes);
        QObject owner;
        int rerun = 0;
        int refreshed = 0;
        LoadState state(
            "Nada por aquí", [&] { ++rerun; }, &owner, [&] { ++refreshed; });
        LoadState unrefreshable(
            "Nada por aquí", [&] { ++rerun; }, &owner);
        QSignalSpy changes(&state, &LoadState::statusChanged);
        state.setStatus(LoadState::Status(status));
        unrefreshable.setStatus(LoadState::Status(status));
        QCOMPARE(changes.size(), status == int(LoadState::Status::Idle) ? 0 : 1);
        QCOMPARE(state.failedText(), QString("No se pudo cargar."));
        QCOMPARE(state.retryText(), QString("Reintentar"));
        QVERIFY(state.refreshable());
        QVERIFY(!unrefreshable.refreshable());

        state.retry();
        state.pullReleased(pulled);
        unrefreshable.pullReleased(pulled);
        QCOMPARE(rerun, reruns);
        QCOMPARE(refreshed, refreshes);
    }
    void loadStateSettlesAsTheAnswerWas() {
        QObject owner;
        LoadState state("Nada por aquí", {}, &owner);
        state.settle(true, true);
        QCOMPARE(state.status(), LoadState::Status::Failed);
        state.retry();  // nothing to run: no crash, no change
        QCOMPARE(state.status(), LoadState::Status::Failed);
        state.settle(false, true);
        QCOMPARE(state.status(), LoadState::Status::Empty);
        state.settle(false, false);
        QCOMPARE(state.status(), LoadState::Status::Loaded);
        state.reset();
        QCOMPARE(state.status(), LoadState::Status::Idle);
        QCOMPARE(state.emptyText(), QString("Nada por aquí"));
    }

    void loadingIconTurnsOnlyWhileShown() {
        test::TestPlatform platform;
        ViewObject object;
        LoadingIcon icon;
        icon.setViewObject(&object);
        icon.complete();

        // 60 frames turn the icon by 18 degrees, so one frame is worth 0.3. The sum of many small
        // steps is compared with a tolerance because it need not be exact in floating point.
        platform.tick(60);
        QVERIFY2(qAbs(icon.angle() - 18.0) < 1e-9, qPrintable(QString::number(icon.angle())));

        // Hiding the object ends the routine and takes it off the frame clock, so the ten frames
        // that follow leave the angle alone.
        object.setActive(false);
        QCOMPARE(icon.routines.count(), 0);
        QCOMPARE(platform.frames().waiting(), 0);
        platform.tick(10);
        QVERIFY(qAbs(icon.angle() - 18.0) < 1e-9);

        // Turning resumes from the angle where it stopped: 18 + 10 * 0.3 = 21.
        object.setActive(true);
        platform.tick(10);
        QVERIFY(qAbs(icon.angle() - 21.0) < 1e-9);
    }

    void loadingIconHiddenFromTheStartDoesNotTurn() {
        test::TestPlatform platform;
        ViewObject object;
        // Hidden before complete(), so the routine must not start at all and nothing waits for a
        // frame.
        object.setActive(false);
        LoadingIcon icon;
        icon.setViewObject(&object);
        icon.complete();
        platform.tick(5);
        QCOMPARE(icon.angle(), 0.0);
        QCOMPARE(platform.frames().waiting(), 0);
    }

    void infoPanelFillsAndClears() {
        test::TestPlatform platform;
        TextLabel content;
        InfoPanel panel;
        panel.setContent(&content);
        panel.complete();
        QSignalSpy rebuilds(&panel, &InfoPanel::layoutRebuildRequested);

        panel.FillInfoPanel("ID de la conversacion: 5\nFecha: hoy");
        QCOMPARE(content.text(), QString("ID de la conversacion: 5\nFecha: hoy"));
        QCOMPARE(rebuilds.count(), 1);
        panel.ClearInfoPanel();
        QCOMPARE(content.text(), QString());
        // Still 1: filling the panel asks for a layout rebuild, clearing it does not.
        QCOMPARE(rebuilds.count(), 1);
    }

    void safeAreaAnchors_data() {
        QTest::addColumn<QRectF>("safeArea");
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<QPointF>("minAnchor");
        QTest::addColumn<QPointF>("maxAnchor");
        QTest::newRow("full screen")
            << QRectF(0, 0, 1080, 1920) << QSizeF(1080, 1920) << QPointF(0, 0) << QPointF(1, 1);
        // Anchors are fractions of the screen: the top is 96 / 1920 = 0.05 and the bottom (96 +
        // 1728) / 1920 = 0.95.
        QTest::newRow("notch and home bar") << QRectF(0, 96, 1080, 1728) << QSizeF(1080, 1920)
                                            << QPointF(0, 0.05) << QPointF(1, 0.95);
        // The right anchor comes from the far edge, not the width: 100 + 1720 = 1820 of 1920.
        QTest::newRow("landscape side insets")
            << QRectF(100, 0, 1720, 1080) << QSizeF(1920, 1080) << QPointF(100.0 / 1920, 0)
            << QPointF(1820.0 / 1920, 1);
        // A screen of no size cannot be divided by; the area then spans everything, from 0 to 1.
        QTest::newRow("no screen") << QRectF() << QSizeF() << QPointF(0, 0) << QPointF(1, 1);
    }

    void safeAreaAnchors() {
        QFETCH(QRectF, safeArea);
        QFETCH(QSizeF, screen);
        QFETCH(QPointF, minAnchor);
        QFETCH(QPointF, maxAnchor);
        const auto [min, max] = SafeArea::anchorsFor(safeArea, screen);
        QCOMPARE(min, minAnchor);
        QCOMPARE(max, maxAnchor);
    }

    void safeAreaActsOnceOnItsFirstFrame() {
        test::TestPlatform platform;
        SafeArea::setDeviceAreaSource([] {
            return SafeArea::DeviceArea{QRectF(0, 96, 1080, 1728), QSizeF(1080, 1920)};
        });
        SafeArea area;
        area.complete();
        // Until the first frame the anchors cover the whole screen, whatever the source reports.
        QCOMPARE(area.maxAnchor(), QPointF(1, 1));
        platform.tick();
        QCOMPARE(area.minAnchor(), QPointF(0, 0.05));
        QCOMPARE(area.maxAnchor(), QPointF(1, 0.95));
        QCOMPARE(area.safeArea(), QRectF(0, 96, 1080, 1728));

        // A source that changes after the first frame has no effect: the area has read it once and
        // keeps its anchors.
        SafeArea::setDeviceAreaSource([] {
            return SafeArea::DeviceArea{QRectF(0, 0, 1920, 1080), QSizeF(1920, 1080)};
        });
        platform.tick(3);
        QCOMPARE(area.minAnchor(), QPointF(0, 0.05));
        // The source is static and outlives this test, so it is taken out again here.
        SafeArea::setDeviceAreaSource({});
    }

    void versionLabelOnFirstFrame() {
        test::TestPlatform platform;
        QCoreApplication::setApplicationVersion("2.5.1");
        TextLabel label;
        BuildVersionUI version;
        version.setVersionText(&label);
        version.complete();
        // complete() alone leaves the label empty; the text is filled in on the first frame.
        QCOMPARE(label.text(), QString());
        platform.tick();
        QCOMPARE(label.text(), QString("version 2.5.1"));
    }

    void reloadLayoutRebuildsWhenEnabledAndOnRequest() {
        test::TestPlatform platform;
        ViewObject object;
        ViewObject layout;
        ReloadLayout reload;
        QSignalSpy rebuilds(&reload, &ReloadLayout::rebuildRequested);
        reload.setViewObject(&object);
        reload.complete();
        // No layout is set yet, so starting up with the object shown requests nothing.
        QCOMPARE(rebuilds.count(), 0);

        reload.setLayout(&layout);
        reload.RebuildLayout();
        QCOMPARE(rebuilds.count(), 1);
        // Hiding requests no rebuild and showing requests one, so the pair adds exactly one to the
        // count.
        object.setActive(false);
        object.setActive(true);
        QCOMPARE(rebuilds.count(), 2);
    }
};

QTEST_MAIN(CommonComponentsTest)
#include "tst_common_components.moc"
