// Quitting the app while a video plays: the event loop returns and the window with its engine are
// gone within two seconds, as when the family closes the app from the viewer.

#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QTimer>
#include <QtTest>

#include "AppDriver.h"
#include "runtime/Scene.h"
#include "wall/MultimediaPanelManager.h"
#include "wall/PostManager.h"

using namespace jardin;

class TestE2EQuit : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void quittingWhileAVideoPlaysEndsAtOnce();

  private:
    test::AppDriver app_;
};

void TestE2EQuit::initTestCase() {
    app_.start("JardinE2EQuit", "e2e_quit");
    QVERIFY(app_.started());
}

void TestE2EQuit::quittingWhileAVideoPlaysEndsAtOnce() {
    QVERIFY(app_.waitShown("loginPanel"));
    app_.signIn("familia.gomez@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("wallPanel"));
    auto* viewer = Scene::find<MultimediaPanelManager>();
    QVERIFY(viewer);
    viewer->ShowMultimediaPanel(
        MultimediaType::video, QString::fromStdString(app_.server().baseUrl()) + "/media/clip.avi");
    QVERIFY(app_.waitShown("viewerVideo"));
    QPointer<QMediaPlayer> player = qobject_cast<QMediaPlayer*>(viewer->videoPlayerObject());
    QVERIFY(player);
    QVERIFY(app_.platform().waitFor(
        [&] { return player->playbackState() == QMediaPlayer::PlayingState; }, 30000));

    // What main() does once the app is asked to quit: its event loop returns, then the window and
    // the engine go.
    QElapsedTimer quitting;
    QTimer::singleShot(0, qApp, [&] {
        quitting.start();
        QCoreApplication::quit();
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    // Stopped before the window and the engine go: a player still playing then writes into a
    // video output that is gone (heap corruption, or a hang until the process is killed).
    QVERIFY(player);
    QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
    QVERIFY(player->source().isEmpty());
    app_.stop();
    QVERIFY(!player);
    QVERIFY2(quitting.elapsed() < 2000, qPrintable(QString::number(quitting.elapsed()) + " ms"));
}

QTEST_MAIN(TestE2EQuit)
#include "tst_e2e_quit.moc"
