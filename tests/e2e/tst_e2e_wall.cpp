// The wall, the gallery and the multimedia viewer in the real family scene, offscreen against the
// demo backend: the demo family's wall fills and scrolls to its end card, a picture opens in the
// viewer and zooms by double tap, and a gallery video plays. Each step is saved as a screenshot.

#include <QMediaPlayer>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest>
#include <algorithm>

#include "AppDriver.h"
#include "gallery/GaleryManager.h"
#include "runtime/Scene.h"
#include "wall/MultimediaPanelManager.h"
#include "wall/PostManager.h"

using namespace jardin;

namespace {

// Posts of the demo wall that the Gómez family may see, newest first, in pages of five.
constexpr int kFamilyPosts = 14;
constexpr int kGalleryCells = 65;
constexpr int kClipCell = 3;

bool isDark(QRgb pixel) {
    return qRed(pixel) < 24 && qGreen(pixel) < 24 && qBlue(pixel) < 24;
}

// Share of the pixels of `area` that are not black.
double litShare(const QImage& image, QRect area) {
    int lit = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 4)
        for (int x = area.left(); x <= area.right(); x += 4) {
            ++all;
            lit += isDark(image.pixel(x, y)) ? 0 : 1;
        }
    return all == 0 ? 0 : double(lit) / all;
}

}  // namespace

class TestE2EWall : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void familyWallFills();
    void wallScrollsToItsEndCard();
    void pictureOpensInTheViewerAndZooms();
    void galleryVideoPlaysInTheViewer();

  private:
    // Every shown picture of that name has finished loading.
    bool picturesReady(const QString& name) const;
    int requests(const std::string& operation);
    void scrollDown(QQuickItem* item);

    test::AppDriver app_;
};

void TestE2EWall::initTestCase() {
    app_.start("JardinE2EWall", "e2e_wall");
    QVERIFY(app_.started());
}

void TestE2EWall::cleanupTestCase() {
    app_.stop();
}

bool TestE2EWall::picturesReady(const QString& name) const {
    QList<QQuickItem*> pictures;
    for (auto* picture : app_.allShown(name))
        if (!picture->property("source").toUrl().isEmpty())
            pictures << picture;
    return !pictures.isEmpty() && std::all_of(pictures.begin(), pictures.end(), [](auto* picture) {
        return picture->property("status").toInt() == 1;  // Image.Ready
    });
}

int TestE2EWall::requests(const std::string& operation) {
    int count = 0;
    for (const auto& request : app_.server().receivedRequests())
        count += request.operation == operation ? 1 : 0;
    return count;
}

// A finger swipe upwards over `item`, which scrolls a list down.
void TestE2EWall::scrollDown(QQuickItem* item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPoint from = (centre + QPointF(0, item->height() / 4)).toPoint();
    QTest::mousePress(app_.window(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(app_.window(), from - QPoint(0, step * int(item->height()) / 16), 10);
    QTest::mouseRelease(app_.window(), Qt::LeftButton, Qt::NoModifier,
                        from - QPoint(0, int(item->height()) / 2), 10);
}

void TestE2EWall::familyWallFills() {
    QVERIFY(app_.waitShown("loginPanel"));
    app_.signIn("familia.gomez@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("wallPanel"));
    QCOMPARE(app_.shown("panelTitle")->property("text").toString(), QString("Muro"));

    auto* wall = Scene::find<PostManager>();
    QVERIFY(wall);
    QVERIFY(app_.platform().waitFor([&] { return wall->postCards().size() == 5; }));
    QVERIFY(app_.platform().waitFor([&] { return !wall->gettingPostData(); }));
    QCOMPARE(requests("post"), 1);
    QVERIFY(app_.waitShown("postText"));
    QVERIFY(app_.shown("postText")->property("text").toString().startsWith("¡Qué lindo día"));
    QCOMPARE(app_.shown("postDate")->property("text").toString(), QString("04 marzo 2024"));
    QVERIFY(!app_.shown("endOfWallCard"));
    QVERIFY(!app_.shown("wallLoading"));
    QVERIFY(app_.platform().waitFor([&] { return picturesReady("mediaThumbnail"); }));

    const QImage image = app_.screenshot("wall.png");
    // The first card's picture is painted inside the wall, between the bars.
    auto* thumbnail = app_.shown("mediaThumbnail");
    const QRectF area = thumbnail->mapRectToScene(thumbnail->boundingRect());
    QVERIFY(area.top() > app_.shown("familyTopBar")->height());
    QVERIFY(litShare(image, area.toRect().adjusted(4, 4, -4, -4)) > 0.9);
    QVERIFY(app_.shown("nextMediaButton"));
}

void TestE2EWall::wallScrollsToItsEndCard() {
    auto* wall = Scene::find<PostManager>();
    auto* list = app_.shown("wallList");
    QVERIFY(wall && list);
    QVERIFY(app_.platform().waitFor(
        [&] {
            scrollDown(list);
            QTest::qWait(20);
            return app_.shown("endOfWallCard") != nullptr && !list->property("moving").toBool();
        },
        30000));
    QCOMPARE(wall->postCards().size(), kFamilyPosts);
    QCOMPARE(requests("post"), 3);  // two full pages and the short one that ends the wall
    QVERIFY(wall->lastPostLoaded().has_value());
    QCOMPARE(wall->lastPostLoaded()->date, QString("2024-02-16T09:00:00"));

    // The end card follows the last post and is in view at the foot of the list.
    QVERIFY(app_.platform().waitFor([&] {
        scrollDown(list);
        QTest::qWait(20);
        return list->property("atYEnd").toBool();
    }));
    auto* end = app_.shown("endOfWallCard");
    QCOMPARE(app_.shown("endOfWallText")->property("text").toString(),
             QString("No hay más publicaciones"));
    const QRectF endArea = end->mapRectToScene(end->boundingRect());
    const QRectF listArea = list->mapRectToScene(list->boundingRect());
    QVERIFY(listArea.contains(endArea));
    for (auto* card : app_.allShown("postCard"))
        QVERIFY(card->mapRectToScene(card->boundingRect()).bottom() <= endArea.top());
    app_.screenshot("wall_end.png");

    // Nothing older is asked for once the end is shown.
    for (int i = 0; i < 5; ++i)
        scrollDown(list);
    app_.platform().tick(5);
    QCOMPARE(requests("post"), 3);
}

void TestE2EWall::pictureOpensInTheViewerAndZooms() {
    auto* list = app_.shown("wallList");
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    QVERIFY(app_.platform().waitFor([&] { return picturesReady("mediaThumbnail"); }));
    QVERIFY(!app_.shown("closeViewerButton"));
    app_.click("mediaTile");

    QVERIFY(app_.waitShown("closeViewerButton"));
    QVERIFY(app_.waitShown("viewerPicture"));
    auto* viewer = Scene::find<MultimediaPanelManager>();
    QVERIFY(viewer);
    QVERIFY(app_.platform().waitFor([&] {
        return viewer->multimediaRawIMG()->storedPicture() != viewer->blackPicture() &&
               picturesReady("viewerPicture");
    }));
    QVERIFY(!app_.shown("viewerVideo"));
    auto* picture = app_.shown("viewerPicture");
    const qreal normal = picture->scale();
    QVERIFY(normal > 0);
    // The picture (the tile's preview, then the full picture), never enlarged, in the middle of
    // the black screen.
    const QRectF area = picture->mapRectToScene(picture->boundingRect());
    QVERIFY(area.width() > 100 && area.width() <= app_.window()->width());
    QVERIFY(area.height() > 100 && area.height() <= app_.window()->height());
    QVERIFY(qAbs(area.center().x() - app_.window()->width() / 2.0) < 2);
    QVERIFY(qAbs(area.center().y() - app_.window()->height() / 2.0) < 2);

    QImage image = app_.screenshot("viewer_picture.png");
    QVERIFY(litShare(image, area.toRect().adjusted(8, 8, -8, -8)) > 0.9);
    QCOMPARE(litShare(image, QRect(0, 80, app_.window()->width(), int(area.top()) - 88)), 0.0);
    // The bars are covered: where the menu button was is black now.
    QVERIFY(isDark(image.pixel(24, 28)));

    // A double tap doubles the picture; the next one brings it back.
    const QPointF centre = area.center();
    app_.clickAt(centre);
    app_.clickAt(centre);
    QVERIFY(app_.platform().waitFor([&] { return qFuzzyCompare(picture->scale(), 2 * normal); }));
    image = app_.screenshot("viewer_zoomed.png");
    const QRectF zoomed = picture->mapRectToScene(picture->boundingRect());
    QVERIFY(zoomed.width() > area.width() * 1.9);
    QVERIFY(litShare(image, zoomed.toRect()
                                .intersected(QRect(0, 80, app_.window()->width(),
                                                   app_.window()->height() - 80))
                                .adjusted(8, 8, -8, -8)) > 0.9);
    app_.clickAt(centre);
    app_.clickAt(centre);
    QVERIFY(app_.platform().waitFor([&] { return qFuzzyCompare(picture->scale(), normal); }));
    app_.clickAt(centre);
    app_.clickAt(centre);
    QVERIFY(app_.platform().waitFor([&] { return qFuzzyCompare(picture->scale(), 2 * normal); }));

    // Closing disables the viewer, which drops the picture and the zoom, and shows the wall again.
    app_.click("closeViewerButton");
    QVERIFY(app_.waitHidden("closeViewerButton"));
    QVERIFY(!viewer->isEnabled());
    QVERIFY(viewer->multimediaRawIMG()->picture().isEmpty());
    QCOMPARE(viewer->multimediaRawIMG()->scale(), 1.0);
    QVERIFY(app_.shown("wallList"));
    QVERIFY(app_.shown("postCard"));
}

void TestE2EWall::galleryVideoPlaysInTheViewer() {
    // The demo gallery was shared in the last days; the wall's posts are of March 2024.
    app_.platform().clock().setNow(QDateTime::currentDateTime());
    app_.click("menuButton");
    QVERIFY(app_.waitShown("sideMenu_gallery"));
    app_.click("sideMenu_gallery");
    QVERIFY(app_.waitShown("galleryPanel"));
    QVERIFY(app_.waitHidden("sideMenu_gallery"));
    QVERIFY(!app_.shown("wallPanel"));
    QCOMPARE(app_.shown("panelTitle")->property("text").toString(), QString("Galería"));

    auto* gallery = Scene::find<GaleryManager>();
    QVERIFY(gallery);
    QVERIFY(app_.platform().waitFor(
        [&] { return gallery->galeryThumbnails().size() == kGalleryCells; }, 30000));
    QCOMPARE(requests("gallery"), 1);
    const QString image0 = QStringLiteral("galleryThumbnailImage_0");
    QVERIFY(app_.platform().waitFor([&] { return picturesReady(image0); }));
    QVERIFY(app_.platform().waitFor(
        [&] { return picturesReady(QStringLiteral("galleryThumbnailImage_%1").arg(kClipCell)); }));
    const QString videoButton = QStringLiteral("galleryExpandVideoBtn_%1").arg(kClipCell);
    QVERIFY(app_.shown(videoButton));
    QVERIFY(!app_.shown(QStringLiteral("galleryExpandImgBtn_%1").arg(kClipCell)));
    QVERIFY(app_.shown("galleryExpandImgBtn_0"));
    // Three square cells a row.
    auto* first = app_.shown(image0)->parentItem();
    QCOMPARE(qRound(first->width()), app_.window()->width() / 3);
    QCOMPARE(first->width(), first->height());
    const QImage grid = app_.screenshot("gallery.png");
    QVERIFY(litShare(grid, first->mapRectToScene(first->boundingRect()).toRect()) > 0.9);

    auto* viewer = Scene::find<MultimediaPanelManager>();
    QVERIFY(viewer);
    app_.click(videoButton);
    QVERIFY(app_.waitShown("closeViewerButton"));
    QVERIFY(app_.waitShown("viewerVideo"));
    QVERIFY(!app_.shown("viewerPicture"));
    // The player is Qt Multimedia's, made by the viewer's view for the first video.
    auto* player = qobject_cast<QMediaPlayer*>(viewer->videoPlayerObject());
    QVERIFY(player);
    QVERIFY(player->source().toString().endsWith("/media/clip.avi"));
    QVERIFY(app_.platform().waitFor(
        [&] { return player->playbackState() == QMediaPlayer::PlayingState; }, 30000));
    QVERIFY(app_.waitHidden("viewerLoading"));

    // The clip's frames reach the video output: pictures with something on them, whose size the
    // viewer's picture element takes.
    auto* output = app_.shown("viewerVideo");
    auto* sink = output->property("videoSink").value<QVideoSink*>();
    QVERIFY(sink);
    QTest::qWait(500);  // a few frames into the clip
    QVERIFY(app_.platform().waitFor([&] { return sink->videoFrame().isValid(); }));
    const QImage frame = sink->videoFrame().toImage();
    QVERIFY(app_.platform().waitFor([&] {
        return QSizeF(viewer->multimediaRawIMG()->width(), viewer->multimediaRawIMG()->height()) ==
               QSizeF(frame.size());
    }));
    QVERIFY(litShare(frame, frame.rect()) > 0.5);
    const QRectF content = output->property("contentRect").toRectF();
    QVERIFY(qAbs(content.width() - app_.window()->width()) < 1);
    QVERIFY(qAbs(content.center().y() - output->height() / 2) < 1);

    // The software scene graph of offscreen runs draws no video, so the current frame is painted
    // where the video output shows it.
    QImage shot = app_.grab();
    QPainter(&shot).drawImage(output->mapRectToScene(content), frame);
    app_.save(shot, "viewer_video.png");

    app_.click("closeViewerButton");
    QVERIFY(app_.waitHidden("closeViewerButton"));
    QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
    QVERIFY(player->source().isEmpty());
    QVERIFY(app_.shown("galleryPanel"));
    QVERIFY(app_.shown(image0));
}

QTEST_MAIN(TestE2EWall)
#include "tst_e2e_wall.moc"
