// Quitting the app while a video is prepared or plays, in the viewer of the family scene or in the
// video scene: the event loop returns and the window with its engine are gone within two seconds.

#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "AppDriver.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"
#include "session/VideoSceneManager.h"
#include "wall/MultimediaPanelManager.h"

using namespace jardin;

namespace {

// Opens a video in the signed-in family scene; gives its player.
using OpenVideo = std::function<QMediaPlayer*(test::AppDriver&, const QString& clip)>;

QMediaPlayer* inTheViewer(test::AppDriver& app, const QString& clip) {
    auto* viewer = Scene::find<MultimediaPanelManager>();
    if (!viewer)
        return nullptr;
    viewer->ShowMultimediaPanel(MultimediaType::video, clip);
    if (!app.waitShown("viewerVideo"))
        return nullptr;
    return qobject_cast<QMediaPlayer*>(viewer->videoPlayerObject());
}

QMediaPlayer* inTheVideoScene(test::AppDriver& app, const QString& clip) {
    if (!VideoSceneManager::PlayInVideoScene(clip) || !app.waitShown("videoSceneOutput"))
        return nullptr;
    auto* player = app.window()->findChild<QMediaPlayer*>("videoScenePlayer");
    if (player)
        app.platform().clock().advance(5000);  // the scene starts its video after five seconds
    return player;
}

}  // namespace

Q_DECLARE_METATYPE(OpenVideo)

class TestE2EQuit : public QObject {
    Q_OBJECT

  private slots:
    void quittingWithAVideoEndsAtOnce_data();
    void quittingWithAVideoEndsAtOnce();
};

void TestE2EQuit::quittingWithAVideoEndsAtOnce_data() {
    QTest::addColumn<OpenVideo>("open");
    QTest::addColumn<bool>("playing");
    QTest::newRow("viewer, still preparing") << OpenVideo(inTheViewer) << false;
    QTest::newRow("viewer, playing") << OpenVideo(inTheViewer) << true;
    QTest::newRow("video scene, playing") << OpenVideo(inTheVideoScene) << true;
}

void TestE2EQuit::quittingWithAVideoEndsAtOnce() {
    QFETCH(OpenVideo, open);
    QFETCH(bool, playing);
    test::AppDriver app;
    app.start("JardinE2EQuit", "e2e_quit");
    QVERIFY(app.started());
    QVERIFY(app.waitShown("loginPanel"));
    app.signIn("familia.gomez@jardin.demo", "jardin123");
    QVERIFY(app.waitShown("wallPanel"));
    QPointer<QMediaPlayer> player =
        open(app, QString::fromStdString(app.server().baseUrl()) + "/media/clip.avi");
    QVERIFY(player);
    if (playing)
        QVERIFY(app.platform().waitFor(
            [&] { return player->playbackState() == QMediaPlayer::PlayingState; }, 30000));
    else
        QCOMPARE(player->source().fileName(), QString("clip.avi"));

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
    app.stop();
    QVERIFY(!player);
    QVERIFY2(quitting.elapsed() < 2000, qPrintable(QString::number(quitting.elapsed()) + " ms"));
}

QTEST_MAIN(TestE2EQuit)
#include "tst_e2e_quit.moc"
