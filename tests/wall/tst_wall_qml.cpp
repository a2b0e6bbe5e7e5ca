#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include "DemoAccounts.h"
#include "DemoBackend.h"
#include "QmlScene.h"
#include "TestPlatform.h"
#include "runtime/PictureStore.h"
#include "runtime/QmlModule.h"
#include "services/AccountCache.h"
#include "services/WebClient.h"
#include "session/AutoLoginController.h"
#include "wall/MultimediaPanelManager.h"
#include "wall/PostManager.h"
#include "wall/PostMultimediaObject.h"

JARDIN_IMPORT_QML_MODULE(Jardin_Runtime)
JARDIN_IMPORT_QML_MODULE(Jardin_Ui)
JARDIN_IMPORT_QML_MODULE(Jardin_Session)
JARDIN_IMPORT_QML_MODULE(Jardin_Wall)
JARDIN_IMPORT_QML_MODULE(Jardin_Viewer)

using namespace jardin;

namespace {
// Both components fill the same area. The viewer is declared last and so is stacked above the
// wall, where it can cover it when open.
const char* kScene = R"(
import QtQuick
import QtQuick.Controls
import Jardin.Wall
import Jardin.Viewer

Item {
    width: 360
    height: 640
    WallPanel { objectName: "wallPanel"; anchors.fill: parent }
    MultimediaViewer { objectName: "viewerOverlay"; anchors.fill: parent }
}
)";

// Whether Qt Multimedia's library is mapped into this process.
bool multimediaLoaded() {
    // The list of mapped files comes from Linux's /proc. If it cannot be opened, the answer is
    // false, and the later check that the library has been loaded fails.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia.so");
}

// Walks the visual children and not the QObject children, so items created by views and repeaters
// are found too. The walk is depth-first, with a parent listed before its descendants.
void collect(QQuickItem* parent, const QString& name, QList<QQuickItem*>& out) {
    for (QQuickItem* child : parent->childItems()) {
        if (child->objectName() == name)
            out << child;
        collect(child, name, out);
    }
}

QList<QQuickItem*> items(QQuickItem* root, const char* name, bool visibleOnly = true) {
    QList<QQuickItem*> all;
    collect(root, QString::fromLatin1(name), all);
    if (!visibleOnly)
        return all;
    QList<QQuickItem*> shown;
    for (auto* item : all)
        if (item->isVisible())
            shown << item;
    return shown;
}
}  // namespace

class WallQmlTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // The style has to be chosen before any QML that uses Qt Quick Controls is loaded; later
        // calls have no effect.
        QQuickStyle::setStyle("Material");
        QFontDatabase::addApplicationFont(
            "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
    }

    void theWallFeedAndTheViewerWorkThroughTheirQml() {
        test::TestPlatform platform;
        test::DemoBackend backend;
        QVERIFY(backend.start());
        QVERIFY(backend.signIn("familia.gomez@jardin.demo"));

        test::QmlScene scene;
        scene.engine().addImageProvider("pictures", PictureStore::createProvider());
        QVERIFY2(scene.load(kScene, QUrl("qrc:/test/WallSmoke.qml")),
                 qPrintable(scene.errorString()));
        auto* root = scene.rootItem();
        QQuickWindow window;
        window.resize(360, 640);
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* wall = root->findChild<PostManager*>();
        auto* viewer = root->findChild<MultimediaPanelManager*>();
        QVERIFY(wall && viewer);
        wall->SetPanelStatus(true);
        QVERIFY(platform.waitFor([&] { return wall->postCards().size() == 5; }, 10000));
        platform.tick(3);
        QVERIFY(!wall->gettingPostData());

        const auto cards = items(root, "postCard");
        QVERIFY(!cards.isEmpty());
        const auto texts = items(root, "postText");
        QVERIFY(!texts.isEmpty());
        QVERIFY(texts.first()->property("text").toString().startsWith("¡Qué lindo día"));
        QCOMPARE(items(root, "postDate").first()->property("text").toString(),
                 QString("04 marzo 2024"));

        // The first post has three pictures: arrows step through them.
        auto next = items(root, "nextMediaButton");
        QVERIFY(!next.isEmpty());
        test::QmlScene::tap(window, next.first());
        QCOMPARE(wall->postCards().first()->currentMultimediaIndex(), 1);
        QCOMPARE(items(root, "carouselDots").size() >= 1, true);

        // Tapping the picture opens the viewer with the tile's preview.
        QVERIFY(platform.waitFor([&] {
            return !items(root, "mediaThumbnail").isEmpty() && !wall->postCards()
                                                                    .first()
                                                                    ->multimediaElements()[1]
                                                                    ->imageThumbnail()
                                                                    ->picture()
                                                                    .isEmpty();
        }));
        // Qt Multimedia loads with the viewer's overlay, the first time it opens.
        QVERIFY(!multimediaLoaded());
        QVERIFY(items(root, "closeViewerButton").isEmpty());
        test::QmlScene::tap(window, items(root, "mediaTile").first());
        QVERIFY(viewer->multimediaPanel()->active());
        QVERIFY(multimediaLoaded());
        QVERIFY(items(root, "viewerPicture").first()->isVisible());
        platform.tick(2);

        const QString out = qEnvironmentVariable("JARDIN_TEST_OUTPUT");
        if (!out.isEmpty()) {
            QDir().mkpath(out);
            window.grabWindow().save(out + "/wall-viewer.png");
        }
        test::QmlScene::tap(window, items(root, "closeViewerButton").first());
        QVERIFY(!viewer->multimediaPanel()->active());
        // Closing disables the viewer: its picture is gone.
        QVERIFY(!viewer->isEnabled());
        QVERIFY(viewer->multimediaRawIMG()->picture().isEmpty());
        if (!out.isEmpty())
            window.grabWindow().save(out + "/wall-feed.png");

        // Scrolling the list to its end asks for the next page.
        auto* list = items(root, "wallList").first();
        QVERIFY(platform.waitFor(
            [&] {
                QMetaObject::invokeMethod(list, "positionViewAtEnd");
                return backend.received("post").size() == 2;
            },
            10000));
        QVERIFY(platform.waitFor([&] { return wall->postCards().size() == 10; }, 10000));

        for (const auto& w : scene.warnings())
            QVERIFY2(!w.toString().contains("WallPanel") && !w.toString().contains("PostCard") &&
                         !w.toString().contains("MediaTile") &&
                         !w.toString().contains("MultimediaViewer") &&
                         !w.toString().contains("EndOfWallCard"),
                     qPrintable(w.toString()));
        root->setParentItem(nullptr);
    }

    // A card the list let go, screens away, keeps no decoded picture; scrolled back, it shows
    // its picture again from the picture cache, without asking the server.
    void aCardScrolledFarAwayDropsItsPicturesAndGetsThemBackFromTheCache() {
        test::TestPlatform platform;
        test::DemoBackend::Options options;
        options.seedScale = 3;
        test::DemoBackend backend(options);
        QVERIFY(backend.start());
        QVERIFY(backend.signIn("familia.gomez@jardin.demo"));
        AutoLoginController::setUserID(test::kGomezId);

        test::QmlScene scene;
        scene.engine().addImageProvider("pictures", PictureStore::createProvider());
        QVERIFY2(scene.load(kScene, QUrl("qrc:/test/WallFar.qml")),
                 qPrintable(scene.errorString()));
        auto* root = scene.rootItem();
        QQuickWindow window;
        window.resize(360, 640);
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* wall = root->findChild<PostManager*>();
        QVERIFY(wall);
        wall->SetPanelStatus(true);
        QVERIFY(platform.waitFor([&] { return !wall->postCards().isEmpty(); }, 10000));
        PostMultimediaObject* tile = wall->postCards().first()->multimediaElements().first();
        QVERIFY(platform.waitFor(
            [&] { return tile->thumbnailTexture2D() && tile->imageDownloader()->lastTexture(); }));
        const QString shownUrl = tile->imageThumbnail()->picture();
        QVERIFY(AccountCache::pictures()->contains(tile->multimediaFile().thumbnail.url));

        // Far down the wall the first card's pictures are gone.
        auto* list = items(root, "wallList").first();
        QVERIFY(platform.waitFor(
            [&] {
                QMetaObject::invokeMethod(list, "positionViewAtEnd");
                // The delegates the list lets go are deleted later.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return !tile->thumbnailTexture2D();
            },
            10000));
        QVERIFY(list->property("contentY").toDouble() > 2 * list->height());
        QVERIFY(tile->imageThumbnail()->picture().isEmpty());
        QVERIFY(!tile->imageDownloader()->lastTexture());
        QVERIFY(!PictureStore::instance().find(shownUrl.section('/', -1)));

        QVERIFY(platform.waitFor(
            [&] { return WebClient::inFlight() == 0 && !wall->gettingPostData(); }));
        const int answered = backend.answered();
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QVERIFY(platform.waitFor(
            [&] { return tile->thumbnailTexture2D() && tile->imageDownloader()->lastTexture(); }));
        QVERIFY(!tile->imageThumbnail()->picture().isEmpty());
        QVERIFY(platform.waitFor([&] { return WebClient::inFlight() == 0; }));
        QCOMPARE(backend.answered(), answered);
        root->setParentItem(nullptr);
        AutoLoginController::setUserID(0);
    }
};

QTEST_MAIN(WallQmlTest)
#include "tst_wall_qml.moc"
