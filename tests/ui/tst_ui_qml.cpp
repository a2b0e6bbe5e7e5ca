#include <QtQml/qqmlextensionplugin.h>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>
#include <memory>

#include "TestPlatform.h"
#include "runtime/view/TextInput.h"
#include "ui/AlertPanel.h"
#include "ui/KeyboardScript.h"

Q_IMPORT_QML_PLUGIN(Jardin_RuntimePlugin)
Q_IMPORT_QML_PLUGIN(Jardin_UiPlugin)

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
    InfoPanelView { objectName: "infoView"; width: 300; height: 200 }
    KeyboardView { objectName: "keyboardView" }
    VersionLabel {}
    CopyTextButton { textToCopy: "texto copiado" }
    SafeAreaItem { objectName: "safeArea" }
}
)";

// Walks the visual tree, which also holds the delegates that repeaters create.
QQuickItem* findItem(QQuickItem* parent, const QString& name) {
    for (QQuickItem* child : parent->childItems()) {
        if (child->objectName() == name)
            return child;
        if (auto* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem* item(QObject* root, const char* name) {
    auto* found = findItem(qobject_cast<QQuickItem*>(root), QString::fromLatin1(name));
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
        QQmlEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        QList<QQmlError> warnings;
        connect(&engine, &QQmlEngine::warnings, this,
                [&](const QList<QQmlError>& w) { warnings << w; });
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl("qrc:/test/UiSmoke.qml"));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        platform.tick(2);

        auto* alert = root->findChild<AlertPanel*>();
        QVERIFY(alert);
        alert->ShowAlertPanel("No se ha podido comunicar con el servidor");
        QCOMPARE(item(root.get(), "alertPanelText")->property("text").toString(),
                 QString("No se ha podido comunicar con el servidor"));
        platform.clock().advance(2000);
        QCOMPARE(item(root.get(), "alertPanelText")->property("text").toString(), QString());

        QVERIFY(item(root.get(), "loadingIcon")->rotation() > 0);
        QVERIFY(item(root.get(), "safeArea")->width() > 0);

        auto* keyboard = root->findChild<KeyboardScript*>();
        QVERIFY(keyboard);
        TextInput input;
        keyboard->setTextField(&input);
        QMetaObject::invokeMethod(item(root.get(), "key_q"), "clicked");
        QMetaObject::invokeMethod(item(root.get(), "keyShift"), "clicked");
        QMetaObject::invokeMethod(item(root.get(), "key_Q"), "clicked");
        QMetaObject::invokeMethod(item(root.get(), "keyBackspace"), "clicked");
        QMetaObject::invokeMethod(item(root.get(), "keySpace"), "clicked");
        QCOMPARE(input.text(), QString("q "));

        QMetaObject::invokeMethod(item(root.get(), "copyTextButton"), "clicked");
        QCOMPARE(platform.copied, QStringList{"texto copiado"});

        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.value(0).toString()));
        root.reset();
    }
};

QTEST_MAIN(UiQmlTest)
#include "tst_ui_qml.moc"
