// The family's messages panel loaded offscreen against the demo server: both tabs switch, each
// showing its own view.

#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include "DemoBackend.h"
#include "QmlScene.h"
#include "TestPlatform.h"
#include "messaging/MessagesManager.h"
#include "runtime/QmlModule.h"

JARDIN_IMPORT_QML_MODULE(Jardin_Runtime)
JARDIN_IMPORT_QML_MODULE(Jardin_Ui)
JARDIN_IMPORT_QML_MODULE(Jardin_Messaging)

using namespace jardin;

namespace {

const char* kScene = R"(
import QtQuick
import Jardin.Messaging

Item {
    width: 360
    height: 640
    MessagesPanelView { anchors.fill: parent }
}
)";

}  // namespace

class MessagesPanelQmlTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestPlatform> platform;
    std::unique_ptr<test::DemoBackend> backend;

  private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init() {
        platform = std::make_unique<test::TestPlatform>();
        backend = std::make_unique<test::DemoBackend>();
        QVERIFY(backend->start());
        QVERIFY(backend->signIn("familia.gomez@jardin.demo"));
    }
    void cleanup() {
        backend.reset();
        platform.reset();
    }

    void bothTabsSwitch() {
        test::QmlScene scene;
        QVERIFY2(scene.load(kScene, QUrl("qrc:/test/MessagesPanelTest.qml")),
                 qPrintable(scene.errorString()));
        QQuickWindow window;
        QVERIFY(scene.showIn(window));
        auto* manager = scene.rootItem()->findChild<MessagesManager*>();
        QVERIFY(manager);
        manager->SetPanelStatus(true);
        platform->tick(2);  // the tabs take their first state on the first frame
        QVERIFY(platform->waitFor([&] { return manager->firstConversation() != nullptr; }));

        QQuickItem* conversations = scene.item("conversationList");
        QQuickItem* notices = scene.item("noticesView");
        QQuickItem* tabs = scene.item("messagesTabs");
        QVERIFY(conversations && notices && tabs);
        QVERIFY(conversations->isVisible());
        QVERIFY(!notices->isVisible());
        QCOMPARE(tabs->property("currentIndex").toInt(), 0);

        for (int round = 0; round < 2; ++round) {
            test::QmlScene::tap(window, scene.item("noticesTab"));
            QVERIFY(notices->isVisible());
            QVERIFY(!conversations->isVisible());
            QCOMPARE(tabs->property("currentIndex").toInt(), 1);
            QCOMPARE(scene.item("noticesText")->property("text").toString(),
                     QString("Los avisos del jardín llegan al muro y a Novedades (la campana de "
                             "arriba)."));

            test::QmlScene::tap(window, scene.item("conversationsTab"));
            QVERIFY(conversations->isVisible());
            QVERIFY(!notices->isVisible());
            QCOMPARE(tabs->property("currentIndex").toInt(), 0);
        }
        // A tap on the tab already shown keeps it.
        test::QmlScene::tap(window, scene.item("conversationsTab"));
        QVERIFY(conversations->isVisible());
        QCOMPARE(tabs->property("currentIndex").toInt(), 0);
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.firstWarning()));
        scene.destroyRoot();
    }
};

QTEST_MAIN(MessagesPanelQmlTest)
#include "tst_messages_panel_qml.moc"
