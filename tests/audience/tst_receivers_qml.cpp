// The receivers sheet loaded offscreen against the demo server: a filter is picked, receivers are
// fetched, highlighted and moved with the sheet's controls; the drop-down mode lists the filters.

#include <QDir>
#include <QFontDatabase>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include "DemoBackend.h"
#include "QmlScene.h"
#include "TestPlatform.h"
#include "audience/TeacherFiltersManager.h"
#include "runtime/QmlModule.h"

JARDIN_IMPORT_QML_MODULE(Jardin_Runtime)
JARDIN_IMPORT_QML_MODULE(Jardin_Ui)
JARDIN_IMPORT_QML_MODULE(Jardin_Audience)

using namespace jardin;

namespace {

// Sets no filterType, so the sheet starts in its default mode, the one that shows the filters as
// toggles.
const char* kListScene = R"(
import QtQuick
import Jardin.Audience

Item {
    width: 360
    height: 640
    ReceiversSheet { objectName: "receiversSheet"; anchors.fill: parent }
}
)";

const char* kDropdownScene = R"(
import QtQuick
import Jardin.Audience

Item {
    width: 360
    height: 640
    ReceiversSheet {
        objectName: "receiversSheet"
        anchors.fill: parent
        filterType: TeacherFiltersManager.DROPDOWN
    }
}
)";

QStringList shownNames(const ReceiversList* list) {
    QStringList out;
    for (const ReceiverObject* entry : list->GetReceiverObjectsAssigned())
        out << entry->receiverNameTMP()->text();
    return out;
}

// Does nothing unless JARDIN_TEST_OUTPUT names a folder, so a normal run writes no files. A
// missing folder is created first.
void saveScreenshot(QQuickWindow& window, const QString& name) {
    const QString out = qEnvironmentVariable("JARDIN_TEST_OUTPUT");
    if (out.isEmpty())
        return;
    QDir().mkpath(out);
    window.grabWindow().save(out + "/" + name);
}

// The sheet in a phone-sized window.
struct SheetWindow {
    test::QmlScene scene;
    QQuickWindow window;
    QQuickItem* root = nullptr;
    TeacherFiltersManager* manager = nullptr;

    bool load(const char* qml) {
        if (!scene.load(qml, QUrl("qrc:/test/ReceiversSheetTest.qml")))
            return false;
        root = scene.rootItem();
        manager = root->findChild<TeacherFiltersManager*>();
        return manager && scene.showIn(window);
    }
    // Searched from the window's content, where the drop-down's open list hangs too.
    QQuickItem* item(const QString& name) const {
        return test::QmlScene::findItem(window.contentItem(), name);
    }
    // Waits until the item is there and shown, then taps it.
    bool tap(test::TestPlatform& platform, const QString& name) {
        if (!platform.waitFor([&] {
                QQuickItem* found = item(name);
                return found && found->isVisible();
            }))
            return false;
        test::QmlScene::tap(window, item(name));
        return true;
    }
};

}  // namespace

class ReceiversQmlTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // The style has to be chosen before any QML that uses Qt Quick Controls is loaded, so it
        // is set before the first test.
        QQuickStyle::setStyle("Material");
        QFontDatabase::addApplicationFont(
            "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
    }

    void pickAFilterAndChooseReceivers() {
        test::TestPlatform platform;
        test::DemoBackend backend;
        QVERIFY(backend.start());
        QVERIFY(backend.signIn("maestra.ana@jardin.demo"));
        SheetWindow sheet;
        QVERIFY2(sheet.load(kListScene), qPrintable(sheet.scene.errorString()));

        // Items are numbered from 0, so the toggle with index 6 is the seventh and its presence
        // means that all the filters are shown.
        QVERIFY(platform.waitFor([&] { return sheet.item("filterToggle_6") != nullptr; }));
        QCOMPARE(sheet.item("filterName_0")->property("text").toString(), QString("Sala Amarilla"));
        QVERIFY(sheet.tap(platform, "filterToggle_0"));
        QVERIFY(sheet.manager->GetFilterList()[0]->toggleIsOn());
        QVERIFY(sheet.tap(platform, "refreshReceiversButton"));
        // "Sala Amarilla" has three families, so index 2 is the last entry to wait for.
        QVERIFY(platform.waitFor([&] { return sheet.item("availableReceiver_2") != nullptr; }));
        auto* available = sheet.manager->receiversListDeselected();
        auto* selected = sheet.manager->receiversListSelected();
        QCOMPARE(shownNames(available),
                 (QStringList{"Andrea Rojas", "Carolina Gómez", "Jorge Pérez"}));

        // Highlight the second, choose it, then choose all that is left.
        QVERIFY(sheet.tap(platform, "availableReceiver_1"));
        QVERIFY(available->GetReceiverObjectsAssigned()[1]->IsSelected());
        // Lets the highlight reach the screen before the picture is taken.
        platform.tick(2);
        saveScreenshot(sheet.window, "receivers-highlighted.png");
        QVERIFY(sheet.tap(platform, "selectReceiversButton"));
        QCOMPARE(shownNames(selected), QStringList{"Carolina Gómez"});
        QVERIFY(sheet.tap(platform, "selectAllReceiversButton"));
        // Gómez was chosen alone and stays first, and the two that were left follow in their own
        // order.
        QCOMPARE(shownNames(selected),
                 (QStringList{"Carolina Gómez", "Andrea Rojas", "Jorge Pérez"}));
        QVERIFY(shownNames(available).isEmpty());
        platform.tick(2);
        saveScreenshot(sheet.window, "receivers-chosen.png");

        // Back: one highlighted entry returns to the available list.
        QVERIFY(sheet.tap(platform, "selectedReceiver_1"));
        QVERIFY(sheet.tap(platform, "deselectReceiversButton"));
        QCOMPARE(shownNames(available), QStringList{"Andrea Rojas"});
        QVERIFY(sheet.tap(platform, "deselectAllReceiversButton"));
        // Andrea Rojas is already back, so the other two are added after her. The result matches
        // the order first fetched.
        QCOMPARE(shownNames(available),
                 (QStringList{"Andrea Rojas", "Carolina Gómez", "Jorge Pérez"}));
        // Checked last, so that warnings from any step above count.
        QVERIFY2(sheet.scene.warnings().isEmpty(), qPrintable(sheet.scene.firstWarning()));
    }

    void dropdownModeListsTheFilters() {
        test::TestPlatform platform;
        test::DemoBackend backend;
        QVERIFY(backend.start());
        QVERIFY(backend.signIn("maestra.ana@jardin.demo"));
        SheetWindow sheet;
        QVERIFY2(sheet.load(kDropdownScene), qPrintable(sheet.scene.errorString()));
        QVERIFY(platform.waitFor([&] { return sheet.manager->GetFilterList().size() == 7; }));
        // The toggles area still exists in this mode and is only hidden, so the item can be found
        // by name.
        QVERIFY(!sheet.item("filterToggles")->isVisible());
        // Marked before the list is opened, because the rows take their dots from the filters' red
        // circles at that moment.
        sheet.manager->GetFilterList()[1]->redCircle()->setActive(true);

        QVERIFY(sheet.tap(platform, "filterDropdown"));
        QVERIFY(platform.waitFor([&] { return sheet.item("dropdownRow_6") != nullptr; }));
        QVERIFY(platform.waitFor([&] {
            auto* dot = sheet.item("dropdownRedDot_1");
            return dot && dot->isVisible();
        }));
        // Filter 0 was not marked, so its row has a dot item that stays invisible.
        QVERIFY(!sheet.item("dropdownRedDot_0")->isVisible());
        platform.tick(2);
        saveScreenshot(sheet.window, "receivers-dropdown.png");
        QVERIFY(sheet.tap(platform, "dropdownRow_1"));
        QCOMPARE(sheet.manager->dropdown()->value(), 1);
        auto* popup = sheet.item("filterDropdown")->property("popup").value<QObject*>();
        // Picking a row must close the list by itself. The wait also keeps an open popup from
        // catching the tap on the refresh button below.
        QVERIFY(platform.waitFor([&] { return !popup->property("visible").toBool(); }));
        QCOMPARE(sheet.item("filterDropdown")->property("displayText").toString(),
                 QString("Sala Verde"));
        QVERIFY(sheet.tap(platform, "refreshReceiversButton"));
        // Refreshing must use the picked option: these are the two families of "Sala Verde",
        // without a course in the label because the names differ.
        QVERIFY(platform.waitFor([&] {
            return shownNames(sheet.manager->receiversListDeselected()) ==
                   QStringList({"Andrea Rojas", "Carolina Gómez"});
        }));
        QVERIFY2(sheet.scene.warnings().isEmpty(), qPrintable(sheet.scene.firstWarning()));
    }
};

// Unlike QTEST_GUILESS_MAIN, this creates an application with a GUI, which the window, the fonts
// and the mouse clicks need.
QTEST_MAIN(ReceiversQmlTest)
#include "tst_receivers_qml.moc"
