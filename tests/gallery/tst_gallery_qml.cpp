// The gallery panel's QML against the demo server: leaving it while its cells are being created
// and their pictures downloaded leaves the views without errors.
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include "DemoBackend.h"
#include "QmlScene.h"
#include "TestPlatform.h"
#include "gallery/GaleryManager.h"
#include "runtime/PictureStore.h"
#include "runtime/QmlModule.h"

JARDIN_IMPORT_QML_MODULE(Jardin_Runtime)
JARDIN_IMPORT_QML_MODULE(Jardin_Ui)
JARDIN_IMPORT_QML_MODULE(Jardin_Wall)
JARDIN_IMPORT_QML_MODULE(Jardin_Gallery)

using namespace jardin;

class GalleryQmlTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }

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
        QVERIFY2(scene.load(R"(
import QtQuick
import Jardin.Gallery

Item {
    width: 360
    height: 640
    GalleryPanelView { anchors.fill: parent }
}
)",
                            QUrl("qrc:/test/GallerySmoke.qml")),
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
