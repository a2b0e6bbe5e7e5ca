// The wall, the gallery and the multimedia viewer in the real family scene, offscreen against the
// demo backend: the demo family's wall fills and scrolls to its end card, a picture opens in the
// viewer and zooms by double tap, and a gallery video plays. Each step is saved as a screenshot.

#include <QtQml/qqmlextensionplugin.h>
#include <QDir>
#include <QMediaPlayer>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest>
#include <algorithm>

#include "DemoServer.h"
#include "TestPlatform.h"
#include "app/AppSetup.h"
#include "app/ImageProviders.h"
#include "gallery/GaleryManager.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"
#include "services/GameServicesURLsConfig.h"
#include "wall/MultimediaPanelManager.h"
#include "wall/PostManager.h"

Q_IMPORT_QML_PLUGIN(Jardin_AppPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_RuntimePlugin)
Q_IMPORT_QML_PLUGIN(Jardin_ServicesPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_SessionPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_UiPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_NotificationsPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_WallPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_GalleryPlugin)

using namespace jardin;
using jardin::server::DemoServer;

namespace {

// Posts of the demo wall that the Gómez family may see, newest first, in pages of five.
constexpr int kFamilyPosts = 14;
constexpr int kGalleryCells = 65;
constexpr int kClipCell = 3;

void pointServicesAt(const QString& baseUrl) {
    auto config = GameServicesURLsConfig::loadFile(JARDIN_SERVICES_CONFIG_FILE);
    config.activeDataBase = DatabaseToAim::development;
    for (auto& environment : config.environmentsToAim)
        if (environment.service == DatabaseToAim::development)
            environment.serviceURL = baseUrl;
    GameServicesURLsConfig::setOverride(config);
}

// List-made items are only reachable through the visual tree.
void collectVisible(QQuickItem* root, const QString& name, QList<QQuickItem*>& out) {
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            out << child;
        collectVisible(child, name, out);
    }
}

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
    QList<QQuickItem*> allShown(const QString& name) const {
        QList<QQuickItem*> found;
        collectVisible(window_->contentItem(), name, found);
        return found;
    }
    QQuickItem* shown(const QString& name) const {
        const auto found = allShown(name);
        return found.isEmpty() ? nullptr : found.constFirst();
    }
    bool waitShown(const QString& name) {
        return platform_->waitFor([&] { return shown(name) != nullptr; }, 10000);
    }
    bool waitHidden(const QString& name) {
        return platform_->waitFor([&] { return shown(name) == nullptr; }, 10000);
    }
    // Every shown picture of that name has finished loading.
    bool picturesReady(const QString& name) const;
    int requests(const std::string& operation) const;
    void type(const QString& name, const QString& text);
    void click(const QString& name);
    void clickAt(QPointF point);
    void scrollDown(QQuickItem* item);
    QImage grab();
    void save(const QImage& image, const QString& fileName);
    QImage screenshot(const QString& fileName);

    std::unique_ptr<DemoServer> server_;
    std::unique_ptr<test::TestPlatform> platform_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
    QDir output_;
};

void TestE2EWall::initTestCase() {
    server_ = std::make_unique<DemoServer>(DemoServer::Options{});
    QVERIFY(server_->start());
    platform_ = std::make_unique<test::TestPlatform>();
    Platform::instance().setCredentialService("JardinE2EWall");
    pointServicesAt(QString::fromStdString(server_->baseUrl()));
    output_ = QDir(qEnvironmentVariable("JARDIN_TEST_OUTPUT", QDir::tempPath()) + "/e2e_wall");
    QVERIFY(output_.mkpath("."));

    AppSetup::setApplicationInfo();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle("Material");
    AppSetup::loadFonts();
    AppSetup::registerScenes();
    SceneLoader::instance()->loadNow("AppScene");
    engine_ = std::make_unique<QQmlApplicationEngine>();
    engine_->addImportPath("qrc:/qt/qml");
    registerImageProviders(*engine_);
    engine_->load(QUrl("qrc:/qt/qml/Jardin/App/Main.qml"));
    QVERIFY(!engine_->rootObjects().isEmpty());
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().constFirst());
    QVERIFY(window_);
    QVERIFY(QTest::qWaitForWindowExposed(window_));
}

void TestE2EWall::cleanupTestCase() {
    engine_.reset();
    platform_.reset();
}

bool TestE2EWall::picturesReady(const QString& name) const {
    QList<QQuickItem*> pictures;
    for (auto* picture : allShown(name))
        if (!picture->property("source").toUrl().isEmpty())
            pictures << picture;
    return !pictures.isEmpty() && std::all_of(pictures.begin(), pictures.end(), [](auto* picture) {
        return picture->property("status").toInt() == 1;  // Image.Ready
    });
}

int TestE2EWall::requests(const std::string& operation) const {
    int count = 0;
    for (const auto& request : server_->receivedRequests())
        count += request.operation == operation ? 1 : 0;
    return count;
}

void TestE2EWall::type(const QString& name, const QString& text) {
    auto* field = shown(name);
    QVERIFY2(field, qPrintable(name));
    field->forceActiveFocus();
    QMetaObject::invokeMethod(field, "selectAll");
    QTest::keyClick(window_, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window_, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(field->property("text").toString(), text);
}

void TestE2EWall::click(const QString& name) {
    auto* item = shown(name);
    QVERIFY2(item, qPrintable(name));
    clickAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
}

void TestE2EWall::clickAt(QPointF point) {
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, point.toPoint());
}

// A finger swipe upwards over `item`, which scrolls a list down.
void TestE2EWall::scrollDown(QQuickItem* item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPoint from = (centre + QPointF(0, item->height() / 4)).toPoint();
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(window_, from - QPoint(0, step * int(item->height()) / 16), 10);
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier,
                        from - QPoint(0, int(item->height()) / 2), 10);
}

QImage TestE2EWall::grab() {
    platform_->tick(2);
    QTest::qWait(300);  // pictures decode asynchronously; the menus slide
    platform_->tick(2);
    return window_->grabWindow();
}

void TestE2EWall::save(const QImage& image, const QString& fileName) {
    const QString path = output_.filePath(fileName);
    QVERIFY2(image.save(path), qPrintable(path));
    qInfo().noquote() << "screenshot" << path;
}

QImage TestE2EWall::screenshot(const QString& fileName) {
    const QImage image = grab();
    save(image, fileName);
    return image;
}

void TestE2EWall::familyWallFills() {
    QVERIFY(waitShown("loginPanel"));
    type("emailInput", "familia.gomez@jardin.demo");
    type("passInput", "jardin123");
    click("loginButton");
    QVERIFY(waitShown("wallPanel"));
    QCOMPARE(shown("panelTitle")->property("text").toString(), QString("Muro"));

    auto* wall = Scene::find<PostManager>();
    QVERIFY(wall);
    QVERIFY(platform_->waitFor([&] { return wall->postCards().size() == 5; }));
    QVERIFY(platform_->waitFor([&] { return !wall->gettingPostData(); }));
    QCOMPARE(requests("post"), 1);
    QVERIFY(waitShown("postText"));
    QVERIFY(shown("postText")->property("text").toString().startsWith("¡Qué lindo día"));
    QCOMPARE(shown("postDate")->property("text").toString(), QString("04 marzo 2024"));
    QVERIFY(!shown("endOfWallCard"));
    QVERIFY(!shown("wallFirstLoading"));
    QVERIFY(platform_->waitFor([&] { return picturesReady("mediaThumbnail"); }));

    const QImage image = screenshot("wall.png");
    // The first card's picture is painted inside the wall, between the bars.
    auto* thumbnail = shown("mediaThumbnail");
    const QRectF area = thumbnail->mapRectToScene(thumbnail->boundingRect());
    QVERIFY(area.top() > shown("familyTopBar")->height());
    QVERIFY(litShare(image, area.toRect().adjusted(4, 4, -4, -4)) > 0.9);
    QVERIFY(shown("nextMediaButton"));
}

void TestE2EWall::wallScrollsToItsEndCard() {
    auto* wall = Scene::find<PostManager>();
    auto* list = shown("wallList");
    QVERIFY(wall && list);
    QVERIFY(platform_->waitFor(
        [&] {
            scrollDown(list);
            QTest::qWait(20);
            return shown("endOfWallCard") != nullptr && !list->property("moving").toBool();
        },
        30000));
    QCOMPARE(wall->postCards().size(), kFamilyPosts);
    QCOMPARE(requests("post"), 3);  // two full pages and the short one that ends the wall
    QVERIFY(wall->lastPostLoaded().has_value());
    QCOMPARE(wall->lastPostLoaded()->date, QString("2024-02-16T09:00:00"));

    // The end card follows the last post and is in view at the foot of the list.
    QVERIFY(platform_->waitFor([&] {
        scrollDown(list);
        QTest::qWait(20);
        return list->property("atYEnd").toBool();
    }));
    auto* end = shown("endOfWallCard");
    QCOMPARE(shown("endOfWallText")->property("text").toString(),
             QString("No hay más publicaciones"));
    const QRectF endArea = end->mapRectToScene(end->boundingRect());
    const QRectF listArea = list->mapRectToScene(list->boundingRect());
    QVERIFY(listArea.contains(endArea));
    for (auto* card : allShown("postCard"))
        QVERIFY(card->mapRectToScene(card->boundingRect()).bottom() <= endArea.top());
    screenshot("wall_end.png");

    // Nothing older is asked for once the end is shown.
    for (int i = 0; i < 5; ++i)
        scrollDown(list);
    platform_->tick(5);
    QCOMPARE(requests("post"), 3);
}

void TestE2EWall::pictureOpensInTheViewerAndZooms() {
    auto* list = shown("wallList");
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    QVERIFY(platform_->waitFor([&] { return picturesReady("mediaThumbnail"); }));
    QVERIFY(!shown("closeViewerButton"));
    click("mediaTile");

    QVERIFY(waitShown("closeViewerButton"));
    QVERIFY(waitShown("viewerPicture"));
    auto* viewer = Scene::find<MultimediaPanelManager>();
    QVERIFY(viewer);
    QVERIFY(platform_->waitFor([&] {
        return viewer->multimediaRawIMG()->storedPicture() != viewer->blackPicture() &&
               picturesReady("viewerPicture");
    }));
    QVERIFY(!shown("viewerVideo"));
    auto* picture = shown("viewerPicture");
    const qreal normal = picture->scale();
    QVERIFY(normal > 0);
    // The tile's preview, never enlarged, in the middle of the black screen.
    const QRectF area = picture->mapRectToScene(picture->boundingRect());
    QVERIFY(area.width() > 100 && area.width() <= window_->width());
    QVERIFY(area.height() > 100 && area.height() <= window_->height());
    QVERIFY(qAbs(area.center().x() - window_->width() / 2.0) < 2);
    QVERIFY(qAbs(area.center().y() - window_->height() / 2.0) < 2);

    QImage image = screenshot("viewer_picture.png");
    QVERIFY(litShare(image, area.toRect().adjusted(8, 8, -8, -8)) > 0.9);
    QCOMPARE(litShare(image, QRect(0, 80, window_->width(), int(area.top()) - 88)), 0.0);
    // The bars are covered: where the menu button was is black now.
    QVERIFY(isDark(image.pixel(24, 28)));

    // A double tap doubles the picture; the next one brings it back.
    const QPointF centre = area.center();
    clickAt(centre);
    clickAt(centre);
    QVERIFY(platform_->waitFor([&] { return qFuzzyCompare(picture->scale(), 2 * normal); }));
    image = screenshot("viewer_zoomed.png");
    const QRectF zoomed = picture->mapRectToScene(picture->boundingRect());
    QVERIFY(zoomed.width() > area.width() * 1.9);
    QVERIFY(litShare(image, zoomed.toRect()
                                .intersected(QRect(0, 80, window_->width(), window_->height() - 80))
                                .adjusted(8, 8, -8, -8)) > 0.9);
    clickAt(centre);
    clickAt(centre);
    QVERIFY(platform_->waitFor([&] { return qFuzzyCompare(picture->scale(), normal); }));
    clickAt(centre);
    clickAt(centre);
    QVERIFY(platform_->waitFor([&] { return qFuzzyCompare(picture->scale(), 2 * normal); }));

    // Closing drops the picture and the zoom and shows the wall again.
    click("closeViewerButton");
    QVERIFY(waitHidden("closeViewerButton"));
    QCOMPARE(viewer->multimediaRawIMG()->storedPicture(), viewer->blackPicture());
    QCOMPARE(viewer->multimediaRawIMG()->scale(), 1.0);
    QVERIFY(shown("wallList"));
    QVERIFY(shown("postCard"));
}

void TestE2EWall::galleryVideoPlaysInTheViewer() {
    // The demo gallery was shared in the last days; the wall's posts are of March 2024.
    platform_->clock().setNow(QDateTime::currentDateTime());
    click("menuButton");
    QVERIFY(waitShown("sideMenu_gallery"));
    click("sideMenu_gallery");
    QVERIFY(waitShown("galleryPanel"));
    QVERIFY(waitHidden("sideMenu_gallery"));
    QVERIFY(!shown("wallPanel"));
    QCOMPARE(shown("panelTitle")->property("text").toString(), QString("Galería"));

    auto* gallery = Scene::find<GaleryManager>();
    QVERIFY(gallery);
    QVERIFY(platform_->waitFor([&] { return gallery->galeryThumbnails().size() == kGalleryCells; },
                               30000));
    QCOMPARE(requests("gallery"), 1);
    const QString image0 = QStringLiteral("galleryThumbnailImage_0");
    QVERIFY(platform_->waitFor([&] { return picturesReady(image0); }));
    QVERIFY(platform_->waitFor(
        [&] { return picturesReady(QStringLiteral("galleryThumbnailImage_%1").arg(kClipCell)); }));
    const QString videoButton = QStringLiteral("galleryExpandVideoBtn_%1").arg(kClipCell);
    QVERIFY(shown(videoButton));
    QVERIFY(!shown(QStringLiteral("galleryExpandImgBtn_%1").arg(kClipCell)));
    QVERIFY(shown("galleryExpandImgBtn_0"));
    // Three square cells a row.
    auto* first = shown(image0)->parentItem();
    QCOMPARE(qRound(first->width()), window_->width() / 3);
    QCOMPARE(first->width(), first->height());
    const QImage grid = screenshot("gallery.png");
    QVERIFY(litShare(grid, first->mapRectToScene(first->boundingRect()).toRect()) > 0.9);

    auto* viewer = Scene::find<MultimediaPanelManager>();
    QVERIFY(viewer);
    click(videoButton);
    QVERIFY(waitShown("closeViewerButton"));
    QVERIFY(waitShown("viewerVideo"));
    QVERIFY(!shown("viewerPicture"));
    QVERIFY(viewer->videoPlayer()->source().toString().endsWith("/media/clip.avi"));
    QVERIFY(platform_->waitFor(
        [&] { return viewer->videoPlayer()->playbackState() == QMediaPlayer::PlayingState; },
        30000));
    QVERIFY(waitHidden("viewerLoading"));

    // The clip's frames reach the video output: pictures with something on them, whose size the
    // viewer's picture element takes.
    auto* output = shown("viewerVideo");
    auto* sink = output->property("videoSink").value<QVideoSink*>();
    QVERIFY(sink);
    QTest::qWait(500);  // a few frames into the clip
    QVERIFY(platform_->waitFor([&] { return sink->videoFrame().isValid(); }));
    const QImage frame = sink->videoFrame().toImage();
    QVERIFY(platform_->waitFor([&] {
        return QSizeF(viewer->multimediaRawIMG()->width(), viewer->multimediaRawIMG()->height()) ==
               QSizeF(frame.size());
    }));
    QVERIFY(litShare(frame, frame.rect()) > 0.5);
    const QRectF content = output->property("contentRect").toRectF();
    QVERIFY(qAbs(content.width() - window_->width()) < 1);
    QVERIFY(qAbs(content.center().y() - output->height() / 2) < 1);

    // The software scene graph of offscreen runs draws no video, so the current frame is painted
    // where the video output shows it.
    QImage shot = grab();
    QPainter(&shot).drawImage(output->mapRectToScene(content), frame);
    save(shot, "viewer_video.png");

    click("closeViewerButton");
    QVERIFY(waitHidden("closeViewerButton"));
    QCOMPARE(viewer->videoPlayer()->playbackState(), QMediaPlayer::StoppedState);
    QVERIFY(viewer->videoPlayer()->source().isEmpty());
    QVERIFY(shown("galleryPanel"));
    QVERIFY(shown(image0));
}

QTEST_MAIN(TestE2EWall)
#include "tst_e2e_wall.moc"
