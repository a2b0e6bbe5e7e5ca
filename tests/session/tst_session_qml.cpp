#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

#include "QmlScene.h"
#include "TestPlatform.h"
#include "runtime/QmlModule.h"
#include "runtime/view/Button.h"
#include "runtime/view/TextInput.h"
#include "session/PanelNavigationManager.h"

JARDIN_IMPORT_QML_MODULE(Jardin_Runtime)
JARDIN_IMPORT_QML_MODULE(Jardin_Session)
JARDIN_IMPORT_QML_MODULE(Jardin_Ui)

using namespace jardin;

namespace {
// `login` starts active and `wall` does not, which gives the first visibility checks their values.
// The alert has a text but is inactive, so a label that went by its text alone would wrongly show.
// Names looked up below but absent here, such as closePanelDetector and emailInput, come from the
// imported views.
const char* kScene = R"(
import QtQuick
import Jardin.Runtime as R
import Jardin.Session

Item {
    width: 360
    height: 640
    property int clicks: 0

    R.TextInput { id: email; objectName: "emailModel" }
    R.TextInput { id: pass }
    R.Toggle { id: remember; isOn: true }
    R.Button { id: button; objectName: "buttonModel"; onClicked: clicks++ }
    R.TextLabel { id: alert; text: "Contraseña incorrecta"; active: false }
    // A full-screen panel that the navigation shows and hides through `panelObject`.
    component ScenePanel: Item {
        readonly property PanelObject panelObject: panel
        property alias panelID: panel.panelID
        property alias active: panelRoot.active
        visible: panelRoot.active
        R.ViewObject { id: panelRoot; active: false }
        PanelObject { id: panel; viewObject: panelRoot }
    }
    ScenePanel { id: login; objectName: "loginPanelView"; anchors.fill: parent; panelID: "login"; active: true }
    ScenePanel { id: wall; objectName: "wallPanel"; anchors.fill: parent; panelID: "wall" }
    LoginPanel {
        anchors.fill: parent
        visible: login.active
        emailInput: email
        passInput: pass
        rememberToggle: remember
        loginButton: button
        alertLabel: alert
    }
    MenusView { id: menus; objectName: "menus"; anchors.fill: parent }
    PanelNavigationManager {
        objectName: "navigation"
        panelObjects: [login.panelObject, wall.panelObject]
        menusManager: menus.menusManager
    }
}
)";

// MouseArea has an `enabled` of its own besides the item's.
bool catchesTouches(QQuickItem* area) {
    // isVisible() is also false when an ancestor is hidden, so an enabled area inside a hidden
    // parent does not count as catching touches.
    return area->property("enabled").toBool() && area->isVisible();
}
}  // namespace

class SessionQmlTest : public QObject {
    Q_OBJECT
  private slots:
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded; later
    // calls have no effect.
    void initTestCase() { QQuickStyle::setStyle("Material"); }

    void viewsLoadAndForwardToTheComponents() {
        test::TestPlatform platform;
        test::QmlScene scene;
        QObject* root = scene.load(kScene, QUrl("qrc:/test/SessionSmoke.qml"));
        QVERIFY2(root, qPrintable(scene.errorString()));
        platform.tick(2);

        auto* navigation = root->findChild<PanelNavigationManager*>("navigation");
        QVERIFY(navigation);
        auto* login = root->findChild<QQuickItem*>("loginPanelView");
        auto* wall = root->findChild<QQuickItem*>("wallPanel");
        auto* detector = root->findChild<QQuickItem*>("closePanelDetector");
        QVERIFY(login && wall && detector);
        QVERIFY(login->isVisible());
        // With the menu still closed, the detector must leave touches to the panel.
        QVERIFY(!catchesTouches(detector));

        // Switching the menu arms the detector first, so that the check after ShowPanel proves
        // that changing panels disarms it again.
        navigation->menusManager()->SwitchSideMenuStatus();
        QVERIFY(catchesTouches(detector));
        navigation->ShowPanel("wall");
        QVERIFY(!login->isVisible());
        QVERIFY(wall->isVisible());
        QVERIFY(!catchesTouches(detector));

        // The login panel has to be showing again before the form is checked: inside a hidden
        // panel the alert would be invisible whatever its own state.
        navigation->ShowPanel("login");
        QVERIFY(login->isVisible());
        auto* emailField = root->findChild<QQuickItem*>("emailInput");
        auto* loginButton = root->findChild<QQuickItem*>("loginButton");
        auto* alertLabel = root->findChild<QQuickItem*>("alertLabel");
        QVERIFY(emailField && loginButton && alertLabel);
        // The whole bit mask is compared, so an extra hint fails the test just as a missing one
        // does.
        QCOMPARE(emailField->property("inputMethodHints").toInt(),
                 int(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase));
        QCOMPARE(root->findChild<QQuickItem*>("passInput")->property("inputMethodHints").toInt(),
                 int(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText));
        auto* email = root->findChild<TextInput*>("emailModel");
        // The text is set on the component and read from the view's field with no event loop turn
        // between, so the binding has to update at once.
        email->setText("familia.gomez@jardin.demo");
        QCOMPARE(emailField->property("text").toString(), QString("familia.gomez@jardin.demo"));
        QVERIFY(!alertLabel->isVisible());  // its label is not active
        // Emits the view button's signal by name. It must reach the component's button, whose
        // onClicked raises `clicks` on the root.
        QMetaObject::invokeMethod(loginButton, "clicked");
        QCOMPARE(root->property("clicks").toInt(), 1);
        // The busy indicator is made only while the login runs, centred on the button.
        QVERIFY(!root->findChild<QQuickItem*>("loginBusy"));
        // A button that cannot be pressed stands for a login in progress, and the indicator has to
        // exist as soon as the setter returns.
        root->findChild<Button*>("buttonModel")->setInteractable(false);
        auto* busy = root->findChild<QQuickItem*>("loginBusy");
        QVERIFY(busy && busy->isVisible());
        // The indicator is a square 16 units lower than the button: a button 48 high would get one
        // of 32 by 32.
        QCOMPARE(busy->height(), loginButton->height() - 16);
        QCOMPARE(busy->width(), busy->height());
        // Maps the indicator's centre into the button's coordinates, so the check holds wherever
        // either sits in the item tree.
        QCOMPARE(busy->mapToItem(loginButton, QPointF(busy->width() / 2, busy->height() / 2)),
                 QPointF(loginButton->width() / 2, loginButton->height() / 2));
        // Comes after all the steps, so it covers warnings from bindings that ran during them as
        // well as those from loading.
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.firstWarning()));
        scene.destroyRoot();
    }
};

QTEST_MAIN(SessionQmlTest)
#include "tst_session_qml.moc"
