#include <QtQml/qqmlextensionplugin.h>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

#include "QmlScene.h"
#include "TestPlatform.h"
#include "session/PanelNavigationManager.h"

Q_IMPORT_QML_PLUGIN(Jardin_RuntimePlugin)
Q_IMPORT_QML_PLUGIN(Jardin_SessionPlugin)

using namespace jardin;

namespace {
const char* kScene = R"(
import QtQuick
import Jardin.Session

Item {
    width: 360
    height: 640
    property int contentRuns: 0

    PanelView { id: login; objectName: "loginPanel"; anchors.fill: parent; panelID: "login"; active: true }
    PanelView { id: wall; objectName: "wallPanel"; anchors.fill: parent; panelID: "wall" }
    ContentPanelView {
        id: content
        objectName: "contentPanel"
        anchors.fill: parent
        panelID: "content"
        events: [function () { contentRuns++ }]
    }
    BottomPanelView { id: bottom; height: 120 }
    MenusView { id: menus; objectName: "menus"; anchors.fill: parent }
    PanelNavigationManager {
        objectName: "navigation"
        panelObjects: [login.panelObject, wall.panelObject, content.panelObject]
        bottomPanel: bottom.panelAnimator
        menusManager: menus.menusManager
    }
}
)";

// MouseArea has an `enabled` of its own besides the item's.
bool catchesTouches(QQuickItem* area) {
    return area->property("enabled").toBool() && area->isVisible();
}
}  // namespace

class SessionQmlTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }

    void viewsLoadAndForwardToTheComponents() {
        test::TestPlatform platform;
        test::QmlScene scene;
        QObject* root = scene.load(kScene, QUrl("qrc:/test/SessionSmoke.qml"));
        QVERIFY2(root, qPrintable(scene.errorString()));
        platform.tick(2);

        auto* navigation = root->findChild<PanelNavigationManager*>("navigation");
        QVERIFY(navigation);
        auto* login = root->findChild<QQuickItem*>("loginPanel");
        auto* wall = root->findChild<QQuickItem*>("wallPanel");
        auto* detector = root->findChild<QQuickItem*>("closePanelDetector");
        QVERIFY(login && wall && detector);
        QVERIFY(login->isVisible());
        QVERIFY(!catchesTouches(detector));

        navigation->menusManager()->SwitchSideMenuStatus();
        QVERIFY(catchesTouches(detector));
        navigation->ShowPanel("wall");
        QVERIFY(!login->isVisible());
        QVERIFY(wall->isVisible());
        QVERIFY(!catchesTouches(detector));
        QCOMPARE(root->property("contentRuns").toInt(), 1);

        navigation->SwitchBottomPanelStatus();
        QVERIFY(navigation->bottomPanel()->getBool("active"));
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.firstWarning()));
        scene.destroyRoot();
    }
};

QTEST_MAIN(SessionQmlTest)
#include "tst_session_qml.moc"
