#include <QMediaPlayer>
#include <QTest>
#include <QVideoSink>

#include "LogRecorder.h"
#include "MediaBackendFixture.h"
#include "ViewerFixture.h"
#include "viewer/VideoPlayer.h"
#include "wall/ZoomImage.h"

using namespace jardin;

// The viewer reaches the player by name and number: they are Qt Multimedia's.
static_assert(int(PlatformVideoPlayer::LoadedMedia) == int(QMediaPlayer::LoadedMedia));
// InvalidMedia is Qt's highest status, so a test for at least LoadedMedia also lets a failed
// source through.
static_assert(int(PlatformVideoPlayer::InvalidMedia) == int(QMediaPlayer::InvalidMedia));
static_assert(int(PlatformVideoPlayer::PlayingState) == int(QMediaPlayer::PlayingState));
static_assert(int(PlatformVideoPlayer::PausedState) == int(QMediaPlayer::PausedState));

namespace {

// A viewer whose view makes the video player, with its output, when the first video is wanted.
struct VideoViewer : test::ViewerFixture {
    QMediaPlayer player;
    QVideoSink sink;
    // Without the sink the player still plays, but no video size ever becomes known.
    explicit VideoViewer(bool withOutput = true) {
        if (withOutput)
            player.setVideoOutput(&sink);
        // The lambda runs directly inside the signal, so the player is in place before
        // ShowMultimediaPanel goes on.
        QObject::connect(&manager, &MultimediaPanelManager::videoWantedChanged,
                         [this] { manager.setVideoPlayer(&player); });
    }
};

struct Zoom {
    Picture image;
    ScrollView scroll;
    ZoomImage zoom;
    Zoom() {
        zoom.setMyImage(&image);
        zoom.setScrollRect(&scroll);
        zoom.complete();
        // No downloader assigns a picture here, so the zoom has to be told its normal size by
        // hand.
        zoom.setNormalSize(QVector3D(1, 1, 1));
    }
};

}  // namespace

class MultimediaViewerTest : public QObject, protected test::MediaBackendFixture {
    Q_OBJECT

    void tap(ZoomImage& zoom, qint64 afterMs) {
        // The clock moves before the press, so afterMs is the gap since the previous tap.
        platform->clock().advance(afterMs);
        zoom.OnPointerDown(1);
        zoom.OnPointerUp();
    }

  private slots:
    void init() { QVERIFY(startBackend()); }
    void cleanup() { stopBackend(); }

    void aNewViewerShowsBlack() {
        test::ViewerFixture viewer;
        QVERIFY(viewer.manager.blackPicture());
        QCOMPARE(viewer.rawImage.storedPicture(), viewer.manager.blackPicture());
        QCOMPARE(viewer.manager.blackPicture()->image.pixelColor(0, 0), QColor(Qt::black));
        // The panel is hidden although the manager is complete: setting up a viewer does not open
        // it.
        QVERIFY(!viewer.panel.active());
    }

    void showingAPictureOnlyShowsTheOverlay() {
        VideoViewer viewer;
        viewer.manager.ShowMultimediaPanel(MultimediaType::image, media("picture-01.jpg"));
        QVERIFY(viewer.panel.active());
        QVERIFY(viewer.manager.isEnabled());
        // The manager opens the overlay and leaves the picture black; fetching is the downloader's
        // work, so no routine runs here.
        QCOMPARE(viewer.manager.routines.count(), 0);
        QCOMPARE(viewer.rawImage.storedPicture(), viewer.manager.blackPicture());
        // Pictures never start the media stack; closing without a video is fine.
        QVERIFY(!viewer.manager.videoWanted());
        QCOMPARE(viewer.manager.videoPlayerObject(), nullptr);
        viewer.manager.ClearOutRenderTexture();
        viewer.manager.PauseVideo();
        QCOMPARE(viewer.manager.videoPlayerObject(), nullptr);
    }

    void spacesOfAVideoUrlAreSentAsPercent20() {
        test::LogRecorder log(QStringLiteral("jardin.wall"));
        VideoViewer viewer;
        viewer.manager.ShowMultimediaPanel(MultimediaType::video, media("mi video del acto.avi"));
        QCOMPARE(viewer.rawImage.picture(), MultimediaPanelManager::videoTexture());
        QVERIFY(viewer.loading.active());
        QCOMPARE(viewer.manager.videoPlayerObject(), &viewer.player);
        QCOMPARE(viewer.player.source().toString(QUrl::FullyEncoded),
                 media("mi%20video%20del%20acto.avi"));
        QVERIFY(viewer.manager.videoError().isEmpty());
        // The source cannot be prepared: the player's error is logged and told instead of the
        // loading notice.
        QVERIFY(platform->waitFor([&] { return !log.matching("Video player error").isEmpty(); },
                                  15000));
        platform->tick(2);
        QVERIFY(!viewer.loading.active());
        QCOMPARE(viewer.manager.videoError(),
                 QString("No se pudo cargar el video. Inténtalo de nuevo más tarde."));
        QVERIFY(viewer.player.playbackState() != QMediaPlayer::PlayingState);

        // Another video starts without the old failure; closing clears it too.
        viewer.manager.ShowMultimediaPanel(MultimediaType::video, media("clip.avi"));
        QVERIFY(viewer.manager.videoError().isEmpty());
        QVERIFY(viewer.loading.active());
        viewer.manager.CloseImage();
        viewer.manager.ClearOutRenderTexture();
        QVERIFY(viewer.manager.videoError().isEmpty());
    }

    void theDemoClipPlaysAfterPreparation() {
        VideoViewer viewer;
        viewer.manager.ShowMultimediaPanel(MultimediaType::video, media("clip.avi"));
        QVERIFY(viewer.loading.active());
        QVERIFY(platform->waitFor(
            [&] { return viewer.player.mediaStatus() >= QMediaPlayer::LoadedMedia; }, 15000));
        // This second wait tells a prepared clip from an invalid one, which the wait before it
        // would accept too.
        QVERIFY(platform->waitFor(
            [&] { return viewer.player.playbackState() == QMediaPlayer::PlayingState; }, 15000));
        QVERIFY(!viewer.loading.active());
        // Playing does not yet mean that a frame was shown: the picture gets its width only when
        // the sink knows the video's size.
        QVERIFY(platform->waitFor([&] { return viewer.rawImage.width() > 0; }, 15000));
        QCOMPARE(QSizeF(viewer.rawImage.width(), viewer.rawImage.height()),
                 QSizeF(viewer.sink.videoSize()));
        // Once the size has been copied the routine ends by itself, with nothing left to run on
        // each frame.
        QCOMPARE(viewer.manager.routines.count(), 0);

        viewer.manager.ClearOutRenderTexture();
        QCOMPARE(viewer.player.playbackState(), QMediaPlayer::StoppedState);
        QVERIFY(viewer.player.source().isEmpty());
    }

    // Without an output the video never shows a frame: the wait for its size ends at the
    // time-out instead of checking every frame until the viewer closes.
    void aVideoThatShowsNoFrameStopsBeingWaitedFor() {
        test::LogRecorder log(QStringLiteral("jardin.wall"));
        VideoViewer viewer(false);
        viewer.manager.ShowMultimediaPanel(MultimediaType::video, media("clip.avi"));
        QVERIFY(platform->waitFor(
            [&] { return viewer.player.playbackState() == QMediaPlayer::PlayingState; }, 15000));
        platform->tick(3);
        QCOMPARE(viewer.manager.routines.count(), 1);
        platform->clock().advance(MultimediaPanelManager::kVideoFrameTimeoutSeconds * 1000 - 1);
        platform->tick();
        QCOMPARE(viewer.manager.routines.count(), 1);
        platform->clock().advance(1);
        platform->tick();
        QCOMPARE(viewer.manager.routines.count(), 0);
        QCOMPARE(platform->frames().waiting(), 0);
        QCOMPARE(log.matching("The video showed no frame").size(), 1);
        QCOMPARE(viewer.manager.videoError(),
                 QString("No se pudo cargar el video. Inténtalo de nuevo más tarde."));
        QCOMPARE(viewer.rawImage.width(), 0.0);
        viewer.manager.ClearOutRenderTexture();
    }

    void playbackStartsOnTheFrameAfterPreparation() {
        VideoViewer viewer;
        viewer.manager.ShowMultimediaPanel(MultimediaType::video, media("clip.avi"));
        // QTRY runs the event loop without ticking frames. With waitFor, frames would pass and
        // playback could start before the check below.
        QTRY_VERIFY_WITH_TIMEOUT(viewer.player.mediaStatus() >= QMediaPlayer::LoadedMedia, 15000);
        // Real time passes but no frame does, so a start that did not depend on frames would show
        // up here.
        QTest::qWait(50);
        QCOMPARE(viewer.player.playbackState(), QMediaPlayer::StoppedState);
        platform->frames().tick();
        QCOMPARE(viewer.player.playbackState(), QMediaPlayer::PlayingState);
        viewer.manager.ClearOutRenderTexture();
    }

    void withoutAPlayerAVideoOnlyShowsTheNotice() {
        test::LogRecorder log(QStringLiteral("jardin.wall"));
        // The plain fixture has no handler for videoWantedChanged, so the request for a player
        // goes unanswered and no routine is started.
        test::ViewerFixture viewer;
        viewer.manager.ShowMultimediaPanel(MultimediaType::video, media("clip.avi"));
        QVERIFY(viewer.manager.videoWanted());
        QVERIFY(viewer.loading.active());
        QCOMPARE(log.matching("No video player in the viewer").size(), 1);
        QCOMPARE(viewer.manager.routines.count(), 0);
    }

    void closingResetsThePictureAndHidesNoticeAndControls() {
        VideoViewer viewer;
        viewer.manager.ShowMultimediaPanel(MultimediaType::video, media("clip.avi"));
        // The controls start hidden, so they are shown first to make the check after closing mean
        // something.
        viewer.controls.setActive(true);
        viewer.manager.CloseImage();
        QCOMPARE(viewer.rawImage.storedPicture(), viewer.manager.blackPicture());
        QVERIFY(!viewer.loading.active());
        QVERIFY(!viewer.controls.active());
        viewer.manager.ClearOutRenderTexture();
    }

    // The viewer's components sit on its overlay: hiding it disables them, which removes the
    // picture and releases the pictures nothing shows any more.
    void closingTheOverlayDisablesTheViewer() {
        test::ViewerFixture viewer;
        viewer.manager.ShowMultimediaPanel(MultimediaType::image, media("picture-01.jpg"));
        QVERIFY(viewer.manager.isEnabled());
        PictureRef shown = PictureStore::instance().add(QImage(64, 64, QImage::Format_RGB32));
        // Copied now, because the reference is given up before the store is searched.
        const QString id = shown->id;
        viewer.rawImage.setStoredPicture(shown);
        // Leaves the raw image as the last holder outside the store. With this reference alive,
        // the picture would survive the release and the check would fail.
        shown.reset();
        viewer.panel.setActive(false);
        QVERIFY(!viewer.manager.isEnabled());
        QVERIFY(viewer.rawImage.picture().isEmpty());
        QVERIFY(!PictureStore::instance().find(id));
        // Shown again, it works as before.
        viewer.manager.ShowMultimediaPanel(MultimediaType::image, media("picture-01.jpg"));
        QVERIFY(viewer.manager.isEnabled());
    }

    void videoPlayerStartsFiveSecondsAfterItsFirstFrame() {
        test::LogRecorder log(QStringLiteral("jardin.wall"));
        QMediaPlayer media;
        // The local player hides the method of the same name, hence the explicit this.
        media.setSource(QUrl(this->media("clip.avi")));
        VideoPlayer player;
        player.setPlayer(&media);
        player.complete();
        // The five seconds count from this frame, not from complete().
        platform->frames().tick();  // first frame
        platform->clock().advance(4999);
        QCOMPARE(media.playbackState(), QMediaPlayer::StoppedState);
        QVERIFY(log.matching("play video").isEmpty());
        // At 5000 ms the start is logged at once, without another frame. Playing itself may still
        // have to wait for the clip to load, so it gets real time below.
        platform->clock().advance(1);
        QCOMPARE(log.matching("play video").size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(media.playbackState(), QMediaPlayer::PlayingState, 15000);
        media.stop();
    }

    void videoPlayerSaysWhenItsVideoFails() {
        QMediaPlayer media;
        VideoPlayer player;
        player.setPlayer(&media);
        player.complete();
        QVERIFY(player.waiting());
        QVERIFY(!player.failed());
        media.setSource(QUrl(this->media("missing.avi")));
        QTRY_VERIFY_WITH_TIMEOUT(player.failed(), 15000);
    }

    // The end of the video scene disables its components: the player stops before its view goes.
    void disablingTheVideoPlayerReleasesThePlayer() {
        QMediaPlayer media;
        QVideoSink sink;
        media.setVideoOutput(&sink);
        media.setSource(QUrl(this->media("clip.avi")));
        ViewObject view;
        VideoPlayer player;
        player.setViewObject(&view);
        player.setPlayer(&media);
        player.complete();
        platform->frames().tick();
        platform->clock().advance(5000);
        QTRY_COMPARE_WITH_TIMEOUT(media.playbackState(), QMediaPlayer::PlayingState, 15000);
        QVERIFY(!player.waiting());
        view.setActive(false);
        QCOMPARE(media.playbackState(), QMediaPlayer::StoppedState);
        QVERIFY(media.source().isEmpty());
    }

    // Each gap is the time before a tap, and the scale at the same position is expected right
    // after that tap.
    void doubleTapsToggleBetweenNormalAndTwice_data() {
        QTest::addColumn<QList<int>>("gapsMs");
        QTest::addColumn<QList<double>>("scales");
        QTest::newRow("quick pair doubles") << QList<int>{0, 500} << QList<double>{1, 2};
        // Taps fall at 0, 500, 700 and 1000 ms. The second completes a pair, so the third starts a
        // new one and the fourth returns to 1.
        QTest::newRow("two quick pairs toggle back")
            << QList<int>{0, 500, 200, 300} << QList<double>{1, 2, 2, 1};
        // Taps fall at 0, 1500, 1600 and 1800 ms. The second is too late and only ends the first
        // pair; the third starts another, which the fourth completes.
        QTest::newRow("late second tap closes the window")
            << QList<int>{0, 1500, 100, 200} << QList<double>{1, 1, 1, 2};
        // Taps fall at 0, 1000, 1100 and 1200 ms. The last does not double although it follows by
        // 100 ms, so the third did not start a new pair, unlike in the row above.
        QTest::newRow("exactly at the delay is late")
            << QList<int>{0, 1000, 100, 100} << QList<double>{1, 1, 1, 1};
    }
    void doubleTapsToggleBetweenNormalAndTwice() {
        QFETCH(QList<int>, gapsMs);
        QFETCH(QList<double>, scales);
        Zoom z;
        for (int i = 0; i < gapsMs.size(); ++i) {
            tap(z.zoom, gapsMs[i]);
            QCOMPARE(z.image.scale(), scales[i]);
        }
    }

    // Starting from 1, every pixel of spread adds 0.01: 300 px give 4, and 1200 px would give 13
    // but stop at 8. In the last row 200 px give 3 and 50 px back leave 2.5.
    void pinchingScalesByOneHundredthPerPixelWithinLimits_data() {
        QTest::addColumn<QList<int>>("spreadPerFrame");
        QTest::addColumn<double>("scale");
        QTest::newRow("300 px apart") << QList<int>{100, 100, 100} << 4.0;
        QTest::newRow("never beyond 8") << QList<int>{400, 400, 400} << 8.0;
        QTest::newRow("never below 1") << QList<int>{-30, -40} << 1.0;
        QTest::newRow("out and back in") << QList<int>{200, -50} << 2.5;
    }
    void pinchingScalesByOneHundredthPerPixelWithinLimits() {
        QFETCH(QList<int>, spreadPerFrame);
        QFETCH(double, scale);
        Zoom z;
        QPointF a(100, 300), b(200, 300);
        z.zoom.OnPointerDown(2);
        // The first pair of points, 100 px apart, only sets the distance to measure from and does
        // not change the scale.
        z.zoom.UpdateTouches({a, b});
        QVERIFY(z.zoom.isPinching());
        // Scrolling is off while two fingers are down and comes back on release, so a pinch cannot
        // drag the content as well.
        QVERIFY(!z.scroll.active());
        for (int spread : spreadPerFrame) {
            // Each finger moves half the spread, so the distance between them changes by exactly
            // that amount.
            a.rx() -= spread / 2.0;
            b.rx() += spread / 2.0;
            z.zoom.UpdateTouches({a, b});
            platform->frames().tick();
        }
        QCOMPARE(z.image.scale(), scale);
        z.zoom.UpdateTouches({});
        z.zoom.OnPointerUp();
        QVERIFY(!z.zoom.isPinching());
        QVERIFY(z.scroll.active());
        // The pinch routine notices the release on the next frame, so it is counted only after
        // this tick.
        platform->frames().tick();
        QCOMPARE(z.zoom.routines.count(), 0);
    }

    void aDoubleTapAfterAPinchReturnsToNormal() {
        Zoom z;
        z.zoom.OnPointerDown(2);
        z.zoom.UpdateTouches({QPointF(100, 100), QPointF(200, 100)});
        // The distance grows from 100 to 200 px, which adds 1 to the scale and makes it 2.
        z.zoom.UpdateTouches({QPointF(50, 100), QPointF(250, 100)});
        platform->frames().tick();
        QCOMPARE(z.image.scale(), 2.0);
        z.zoom.UpdateTouches({});
        z.zoom.OnPointerUp();
        tap(z.zoom, 100);
        tap(z.zoom, 100);
        QCOMPARE(z.image.scale(), 1.0);
        // Restarting at normal size must leave the scale unchanged.
        z.zoom.RestartSize();
        QCOMPARE(z.image.scale(), 1.0);
    }
};

QTEST_MAIN(MultimediaViewerTest)
#include "tst_multimedia_viewer.moc"
