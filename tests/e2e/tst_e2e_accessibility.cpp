// Every control of both scenes has a Spanish accessible name: the test walks the whole item tree
// of the window (hidden panels and menus included) once signed in as staff and once as a family,
// with their frames loaded, and lists the buttons, tabs, toggles, inputs and drop-downs without an
// `Accessible.name`.

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "AppDriver.h"

using namespace jardin;

namespace {

bool inherits(const QObject* object, const char* className) {
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass())
        if (qstrcmp(meta->className(), className) == 0)
            return true;
    return false;
}

// Buttons of every kind (Button, ToolButton, ItemDelegate, TabButton, Switch, CheckBox, and the
// project's views built on them), text fields and areas, and drop-downs.
bool isControl(const QQuickItem* item) {
    for (const char* kind :
         {"QQuickAbstractButton", "QQuickTextInput", "QQuickTextEdit", "QQuickComboBox"})
        if (inherits(item, kind))
            return true;
    return false;
}

// What QML's `Accessible.name` set: the attached object is a child of its item.
QString accessibleName(const QQuickItem* item) {
    for (const QObject* child : item->children())
        if (inherits(child, "QQuickAccessibleAttached"))
            return child->property("name").toString();
    return {};
}

QString describe(const QQuickItem* item) {
    QStringList path;
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (!at->objectName().isEmpty())
            path.prepend(at->objectName());
    return QString("%1 (%2)").arg(path.join('/'), item->metaObject()->className());
}

void collectUnnamed(const QQuickItem* root, QStringList& out) {
    for (const QQuickItem* child : root->childItems()) {
        // A Text or Label inside a control is part of it; only controls are checked.
        if (isControl(child) && accessibleName(child).trimmed().isEmpty())
            out << describe(child);
        // A drop-down's text field is part of the drop-down.
        if (!inherits(child, "QQuickComboBox"))
            collectUnnamed(child, out);
    }
}

}  // namespace

class TestE2EAccessibility : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        app_.start("JardinE2EAccessibility", "e2e_accessibility");
        QVERIFY(app_.started());
    }
    void cleanupTestCase() { app_.stop(); }

    void loginPanelControlsAreNamed() { expectAllNamed(); }

    void staffSceneControlsAreNamed() {
        app_.signIn("director.luis@jardin.demo", "jardin123");
        QVERIFY(app_.waitShown("teacherTopBar"));
        QVERIFY(app_.waitShown("staffTab_newUser"));
        app_.click("staffTab_newUser");
        QVERIFY(app_.waitShown("newUserSubmit"));
        expectAllNamed();
        app_.click("teacherLogoutButton");
        QVERIFY(app_.waitShown("loginButton"));
    }

    void familySceneControlsAreNamed() {
        app_.signIn("familia.gomez@jardin.demo", "jardin123");
        QVERIFY(app_.waitShown("familyTabs"));
        QVERIFY(app_.waitShown("postCard"));
        expectAllNamed();
    }

  private:
    void expectAllNamed() {
        app_.platform().tick(3);
        QStringList unnamed;
        collectUnnamed(app_.window()->contentItem(), unnamed);
        QVERIFY2(unnamed.isEmpty(), qPrintable("without Accessible.name:\n" + unnamed.join('\n')));
    }

    test::AppDriver app_;
};

QTEST_MAIN(TestE2EAccessibility)
#include "tst_e2e_accessibility.moc"
