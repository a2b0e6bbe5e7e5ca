// The gallery panel's QML against the demo server: leaving it while its cells are being created
// and their pictures downloaded leaves the views without errors; a further page that fails shows
// its retry at the foot of the grid, under the cells shown.
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include "DemoBackend.h"
#include "QmlScene.h"
#include "TestPlatform.h"
#include "gallery/GaleryManager.h"
#include "gallery/GaleryThumbnail.h"
#include "runtime/PictureStore.h"
#include "runtime/QmlModule.h"
#include "ui/LoadState.h"

JARDIN_IMPORT_QML_MODULE(Jardin_Runtime)
JARDIN_IMPORT_QML_MODULE(Jardin_Ui)
JARDIN_IMPORT_QML_MODULE(Jardin_Wall)
JARDIN_IMPORT_QML_MODULE(Jardin_Gallery)

using namespace jardin;

namespace {

const QByteArray kPanel = R"(
import QtQuick
import Jardin.Gallery

Item {
    width: 360
    height: 640
    GalleryPanelView { anchors.fill: parent }
}
)";

}  // namespace

class GalleryQmlTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Quick Controls needs its style before the first QML that uses controls is loaded, so it
    // is set once ahead of all rows.
    void initTestCase() { QQuickStyle::setStyle("Material"); }

    void failedPageShowsRetryAtTheEnd() {
        test::TestPlatform platform;
        test::DemoBackend::Options options;
        options.extraGalleryItems = 1500;  // two pages
        test::DemoBackend backend(options);
        QVERIFY(backend.start());
        // After seeding, which dates the pictures back from its own now.
        platform.clock().setNow(QDateTime::currentDateTime());
        QVERIFY(backend.signIn("familia.gomez@jardin.demo"));
        test::QmlScene scene;
        scene.engine().addImageProvider("pictures", PictureStore::createProvider());
        QVERIFY2(scene.load(kPanel, QUrl("qrc:/test/GalleryPaging.qml")),
                 qPrintable(scene.errorString()));
        QQuickWindow window;
        QVERIFY(scene.showIn(window));
        auto* gallery = scene.rootItem()->findChild<GaleryManager*>();
        QVERIFY(gallery);
        QQuickItem* grid = scene.item("galleryGrid");
        QVERIFY(grid);
        gallery->SetPanelStatus(true);
        QVERIFY(platform.waitFor(
            [&] { return gallery->galeryThumbnails().size() == GaleryManager::kAmount; }));

        backend.server().setFailure("gallery", 500);
        const auto toEnd = [&] {
            grid->setProperty("contentY",
                              grid->property("contentHeight").toReal() - grid->height());
        };
        QVERIFY(platform.waitFor([&] {
            toEnd();
            return gallery->pageState()->status() == LoadState::Status::Failed;
        }));
        QQuickItem* retry = nullptr;
        QVERIFY(platform.waitFor([&] {
            toEnd();
            window.grabWindow();  // lays the grid out as tapping will
            retry = scene.item("galleryPageRetry");
            if (!retry || !retry->isVisible() || retry->height() <= 0)
                return false;
            const QPointF centre = retry->mapToScene(QPointF(retry->width(), retry->height()) / 2);
            return centre.y() > 0 && centre.y() < window.height();
        }));
        QCOMPARE(retry->property("text").toString(), QString("Reintentar"));
        QCOMPARE(scene.item("galleryPageFailed")->property("text").toString(),
                 QString("No se pudo cargar."));
        QCOMPARE(gallery->galeryThumbnails().size(), GaleryManager::kAmount);
        QVERIFY(!scene.item("galleryRetry") || !scene.item("galleryRetry")->isVisible());

        backend.server().clearHooks();
        test::QmlScene::tap(window, retry);
        QVERIFY2(platform.waitFor([&] { return gallery->galeryThumbnails().size() == 1565; }),
                 qPrintable(QStringLiteral("%1 cells, page %2")
                                .arg(gallery->galeryThumbnails().size())
                                .arg(int(gallery->pageState()->status()))));
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.firstWarning()));
        gallery->SetPanelStatus(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        scene.destroyRoot();
    }

    void leavingQuicklyLeavesNoErrors_data() {
        QTest::addColumn<int>("framesShown");
        QTest::newRow("during the request") << 0;
        QTest::newRow("after the first cells") << 3;
        QTest::newRow("after more cells") << 12;
    }
    void leavingQuicklyLeavesNoErrors() {
        QFETCH(int, framesShown);
        test::TestPlatform platform;
        platform.clock().setNow(QDateTime::currentDateTime());  // the demo gallery is recent
        test::DemoBackend backend;
        QVERIFY(backend.start());
        QVERIFY(backend.signIn("familia.gomez@jardin.demo"));
        test::QmlScene scene;
        scene.engine().addImageProvider("pictures", PictureStore::createProvider());
        QVERIFY2(scene.load(kPanel, QUrl("qrc:/test/GallerySmoke.qml")),
                 qPrintable(scene.errorString()));
        QQuickWindow window;
        QVERIFY(scene.showIn(window));
        auto* gallery = scene.rootItem()->findChild<GaleryManager*>();
        QVERIFY(gallery);

        for (int round = 0; round < 3; ++round) {
            gallery->SetPanelStatus(true);
            if (framesShown > 0) {
                QVERIFY(platform.waitFor([&] { return !gallery->galeryThumbnails().isEmpty(); }));
                platform.tick(framesShown);
            }
            gallery->SetPanelStatus(false);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            platform.tick(3);
            QTest::qWait(50);
        }
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.firstWarning()));
        scene.destroyRoot();
    }
};

QTEST_MAIN(GalleryQmlTest)
#include "tst_gallery_qml.moc"
