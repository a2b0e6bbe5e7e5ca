#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

#include "QmlScene.h"
#include "TestPlatform.h"
#include "runtime/QmlModule.h"
#include "runtime/view/TextInput.h"
#include "ui/AlertPanel.h"
#include "ui/KeyboardScript.h"

JARDIN_IMPORT_QML_MODULE(Jardin_Runtime)
JARDIN_IMPORT_QML_MODULE(Jardin_Ui)

using namespace jardin;

namespace {
const char* kScene = R"(
import QtQuick
import Jardin.Ui

Item {
    width: 360
    height: 640

    AlertPanelView { objectName: "alertView"; anchors.fill: parent; warningTime: 2 }
    LoadingIconView { objectName: "loadingView"; active: true }
    KeyboardView { objectName: "keyboardView" }
    VersionLabel {}
    SafeAreaItem { objectName: "safeArea" }
}
)";

QQuickItem* item(const test::QmlScene& scene, const char* name) {
    auto* found = scene.item(QString::fromLatin1(name));
    if (!found)
        qWarning() << "No item named" << name;
    return found;
}
}  // namespace

class UiQmlTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }

    void viewsLoadAndForwardToTheComponents() {
        test::TestPlatform platform;
        test::QmlScene scene;
        QObject* root = scene.load(kScene, QUrl("qrc:/test/UiSmoke.qml"));
        QVERIFY2(root, qPrintable(scene.errorString()));
        platform.tick(2);

        auto* alert = root->findChild<AlertPanel*>();
        QVERIFY(alert);
        alert->ShowAlertPanel("No se ha podido comunicar con el servidor");
        QCOMPARE(item(scene, "alertPanelText")->property("text").toString(),
                 QString("No se ha podido comunicar con el servidor"));
        platform.clock().advance(2000);
        QVERIFY(!scene.item("alertPanel"));  // hidden after its time, the card is gone

        QVERIFY(item(scene, "loadingIcon")->rotation() > 0);
        QVERIFY(item(scene, "safeArea")->width() > 0);

        auto* keyboard = root->findChild<KeyboardScript*>();
        QVERIFY(keyboard);
        TextInput input;
        keyboard->setTextField(&input);
        QVERIFY(!scene.item("key_q"));            // no keys while it is hidden
        keyboard->viewObject()->setActive(true);  // its keys exist while it is shown
        // It first shows along the bottom of its parent, on its pane.
        QQuickItem* keyboardView = item(scene, "keyboardView");
        QVERIFY(keyboardView->isVisible() && keyboardView->height() > 200);
        QCOMPARE(keyboardView->y() + keyboardView->height(), 640.0);
        QMetaObject::invokeMethod(item(scene, "key_q"), "clicked");
        QMetaObject::invokeMethod(item(scene, "keyShift"), "clicked");
        QMetaObject::invokeMethod(item(scene, "key_Q"), "clicked");
        QMetaObject::invokeMethod(item(scene, "keyBackspace"), "clicked");
        QMetaObject::invokeMethod(item(scene, "keySpace"), "clicked");
        QCOMPARE(input.text(), QString("q "));

        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.firstWarning()));
        scene.destroyRoot();
    }
};

QTEST_MAIN(UiQmlTest)
#include "tst_ui_qml.moc"
