/*
 * Loads real QML to check what the component tests cannot: that the views bind to their C++
 * components, that clicks and timers reach them, and that a focused field is scrolled clear of the
 * keyboard. Scenes come from the strings below through QmlScene; items are then found by
 * objectName and components by type. TestPlatform is created before the scene so that the views
 * start on its clocks.
 */
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

#include "QmlScene.h"
#include "TestPlatform.h"
#include "runtime/QmlModule.h"
#include "runtime/view/TextInput.h"
#include "ui/AlertPanel.h"
#include "ui/KeepInView.h"
#include "ui/KeyboardScript.h"

JARDIN_IMPORT_QML_MODULE(Jardin_Runtime)
JARDIN_IMPORT_QML_MODULE(Jardin_Ui)

using namespace jardin;

namespace {
// The object names given here are those of the views; names such as "alertPanelText" or "key_q"
// used by the tests come from inside the views.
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

// A form 200 px tall over 1000 px of content with the touch keyboard's 100 px along its bottom.
const char* kForm = R"(
import QtQuick

Flickable {
    width: 360
    height: 200
    contentWidth: width
    contentHeight: 1000
    bottomMargin: 100
    Item { objectName: "field"; y: 600; width: 300; height: 40 }
}
)";

// Returns null for an unknown name after logging it, so a failing test says which item was
// missing. Where an item is meant to be absent, the tests ask scene.item() directly and no warning
// is logged.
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
    // Qt Quick Controls picks its style when first loaded, so it has to be set before any scene
    // is.
    void initTestCase() { QQuickStyle::setStyle("Material"); }

    void viewsLoadAndForwardToTheComponents() {
        test::TestPlatform platform;
        test::QmlScene scene;
        QObject* root = scene.load(kScene, QUrl("qrc:/test/UiSmoke.qml"));
        QVERIFY2(root, qPrintable(scene.errorString()));
        // The first frames let the icon turn and the safe area take its size, both checked below.
        platform.tick(2);

        auto* alert = root->findChild<AlertPanel*>();
        QVERIFY(alert);
        alert->ShowAlertPanel("No se ha podido comunicar con el servidor");
        QCOMPARE(item(scene, "alertPanelText")->property("text").toString(),
                 QString("No se ha podido comunicar con el servidor"));
        // The scene sets warningTime to 2, which is 2000 ms.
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
        // The root is 640 px high, so the keyboard's lower edge sits exactly on the bottom.
        QCOMPARE(keyboardView->y() + keyboardView->height(), 640.0);
        // The text goes "q", then "qQ" after Shift, back to "q" with Backspace, and "q " with
        // Space. The capital key is looked up only after Shift, under its own name.
        QMetaObject::invokeMethod(item(scene, "key_q"), "clicked");
        QMetaObject::invokeMethod(item(scene, "keyShift"), "clicked");
        QMetaObject::invokeMethod(item(scene, "key_Q"), "clicked");
        QMetaObject::invokeMethod(item(scene, "keyBackspace"), "clicked");
        QMetaObject::invokeMethod(item(scene, "keySpace"), "clicked");
        QCOMPARE(input.text(), QString("q "));

        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.firstWarning()));
        // Destroys the keyboard while the local input it points to still exists.
        scene.destroyRoot();
    }

    // The form shows 200 px, 100 of them under the keyboard, so 100 stay visible. For "below", the
    // field's bottom at 640 plus a 16 px gap less those 100 gives 556; for "above", 300 - 16 =
    // 284.
    void focusedControlStaysAboveTheKeyboard_data() {
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<qreal>("fieldY");
        QTest::addColumn<qreal>("expected");
        // Below the keyboard: its bottom goes 16 px above the keyboard.
        QTest::newRow("below") << 0.0 << 600.0 << 556.0;
        // Above the top: its top goes 16 px below it.
        QTest::newRow("above") << 556.0 << 300.0 << 284.0;
        // Content from 556 to 656 is visible and the field ends at 640, exactly 16 px above the
        // keyboard, so nothing moves.
        QTest::newRow("in view") << 556.0 << 600.0 << 556.0;
        // Near the content's top or end, no further than the content scrolls.
        QTest::newRow("first") << 300.0 << 8.0 << 0.0;
        // Following the field alone would give 990 + 40 + 16 - 100 = 946, but scrolling ends at
        // 1000 + 100 - 200 = 900. In the row before, 8 - 16 = -8 becomes 0.
        QTest::newRow("last") << 0.0 << 990.0 << 900.0;
    }

    void focusedControlStaysAboveTheKeyboard() {
        QFETCH(qreal, contentY);
        QFETCH(qreal, fieldY);
        QFETCH(qreal, expected);
        test::TestPlatform platform;
        test::QmlScene scene;
        QObject* form = scene.load(kForm, QUrl("qrc:/test/Form.qml"));
        QVERIFY2(form, qPrintable(scene.errorString()));
        form->setProperty("contentY", contentY);
        QQuickItem* field = item(scene, "field");
        // Replaces the y of 600 in the form, so each row places the field itself before it is
        // followed.
        field->setY(fieldY);
        KeepInView::follow(qobject_cast<QQuickItem*>(form), field);
        QCOMPARE(form->property("contentY").toReal(), expected);
    }
};

QTEST_MAIN(UiQmlTest)
#include "tst_ui_qml.moc"
