#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "TestPlatform.h"
#include "runtime/view/Animator.h"
#include "runtime/view/Picture.h"
#include "session/MenusManager.h"
#include "session/PanelNavigationManager.h"

using namespace jardin;

namespace {

// Counts what the component life cycle reports, as a screen panel would see it.
class CountingPanel : public PanelObject {
  public:
    int enables = 0;
    int disables = 0;
    // Every status received, in order, so a repeated or missing call shows up and not just the
    // final state.
    QList<bool> statuses;
    // Passes the call on to the base class, since that is what switches the view object.
    void SetPanelStatus(bool status) override {
        statuses.push_back(status);
        PanelObject::SetPanelStatus(status);
    }

  protected:
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

// A scene of counting panels.
struct PanelScene {
    ViewObject root;
    PanelNavigationManager navigation;
    QList<CountingPanel*> panels;

    explicit PanelScene(const QStringList& ids, const QString& active = {}) {
        QList<PanelObject*> objects;
        for (const QString& id : ids) {
            auto* panel = new CountingPanel;
            panel->setParent(&root);
            auto* object = new ViewObject(&root);
            object->setActive(id == active);
            panel->setViewObject(object);
            panel->setPanelID(id);
            panel->complete();
            panels.push_back(panel);
            objects.push_back(panel);
        }
        navigation.setPanelObjects(objects);
        navigation.complete();
    }
    // How many panels were told their status; a switch tells every panel once.
    int statusCalls() const {
        int calls = 0;
        for (auto* panel : panels)
            calls += static_cast<int>(panel->statuses.size());
        return calls;
    }
    QStringList activeIds() const {
        QStringList out;
        for (auto* panel : panels)
            if (panel->viewObject()->active())
                out << panel->panelID();
        return out;
    }
};

struct Menus {
    // Declared first because the animators and the picture below are created as its children and
    // are deleted with it.
    ViewObject root;
    Animator* side = new Animator(&root);
    Animator* bottom = new Animator(&root);
    Picture* detector = new Picture(&root);
    MenusManager manager;
    Menus() {
        // Starts switched off, so that finding it enabled later proves a menu was opened.
        detector->setEnabled(false);
        manager.setSideMenuAnim(side);
        manager.setBottomMenuAnim(bottom);
        manager.setClosePanelDetector(detector);
        manager.complete();
    }
    // The animator's "active" flag is the open state of a menu; no separate flag is read here.
    bool sideOpen() const { return side->getBool("active"); }
    bool bottomOpen() const { return bottom->getBool("active"); }
};

}  // namespace

class PanelNavigationTest : public QObject {
    Q_OBJECT
  private slots:
    void showPanel_data() {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QStringList>("expectedActive");
        QTest::addColumn<bool>("switches");

        const QStringList family{"login", "wall", "allmessages", "content", "kids", "gallery"};
        QTest::newRow("switches to the requested panel") << family << "login"
                                                         << "wall" << QStringList{"wall"} << true;
        QTest::newRow("same panel again is ignored") << family << "wall"
                                                     << "wall" << QStringList{"wall"} << false;
        QTest::newRow("part of the active id is ignored")
            << family << "allmessages"
            << "messages" << QStringList{"allmessages"} << false;
        QTest::newRow("longer id than the active one switches")
            << QStringList{"wall", "wallpaper"} << "wall"
            << "wallpaper" << QStringList{"wallpaper"} << true;
        QTest::newRow("comparison is case-sensitive") << family << "wall"
                                                      << "Wall" << QStringList{} << true;
        QTest::newRow("unknown id hides every panel") << family << "wall"
                                                      << "nothing" << QStringList{} << true;
        QTest::newRow("content again switches") << family << "content"
                                                << "content" << QStringList{"content"} << true;
        QTest::newRow("kids switches even for a part of its id") << family << "kids"
                                                                 << "ki" << QStringList{} << true;
        QTest::newRow("from content to a plain panel") << family << "content"
                                                       << "login" << QStringList{"login"} << true;
        QTest::newRow("no panel active switches") << family << ""
                                                  << "kids" << QStringList{"kids"} << true;
    }

    void showPanel() {
        QFETCH(QStringList, ids);
        QFETCH(QString, active);
        QFETCH(QString, requested);
        QFETCH(QStringList, expectedActive);
        QFETCH(bool, switches);
        test::TestPlatform platform;
        PanelScene scene(ids, active);

        scene.navigation.ShowPanel(requested);

        QCOMPARE(scene.activeIds(), expectedActive);
        QCOMPARE(scene.statusCalls(), switches ? static_cast<int>(ids.size()) : 0);
        QCOMPARE(scene.navigation.GetActivePanelID(), expectedActive.value(0));
    }

    void getActivePanelIdTakesFirstInListOrder() {
        test::TestPlatform platform;
        PanelScene scene({"login", "wall", "messages"});
        QCOMPARE(scene.navigation.GetActivePanelID(), QString());
        // The later panel is activated first, to show that list position decides and not the order
        // of activation.
        scene.panels[2]->viewObject()->setActive(true);
        scene.panels[1]->viewObject()->setActive(true);
        QCOMPARE(scene.navigation.GetActivePanelID(), QString("wall"));
    }

    void activePanelIdIsAnnouncedWhenItsPanelChanges() {
        test::TestPlatform platform;
        PanelScene scene({"login", "wall"}, "login");
        QSignalSpy changed(&scene.navigation, &PanelNavigationManager::activePanelChanged);
        scene.navigation.ShowPanel("wall");
        // A switch changes two view objects, so the number of signals is left open; at least one
        // is required.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(scene.navigation.property("activePanelID").toString(), QString("wall"));

        // A panel given another view object is followed through the new one only.
        ViewObject* old = scene.panels[0]->viewObject();
        auto* replacement = new ViewObject(&scene.root);
        // Hidden before it is handed over, so that activating it below is a real change.
        replacement->setActive(false);
        scene.panels[0]->setViewObject(replacement);
        // Cleared after the swap, so a signal caused by the swap itself is not counted.
        changed.clear();
        old->setActive(!old->active());
        QCOMPARE(changed.count(), 0);
        replacement->setActive(true);
        QCOMPARE(changed.count(), 1);
        // Both panels are active now, and "login" wins because it comes first in the list.
        QCOMPARE(scene.navigation.property("activePanelID").toString(), QString("login"));
    }

    // A panel under an inactive parent still counts as active: only the object's own flag is read,
    // not those of its ancestors.
    void getActivePanelIdLooksAtThePanelObjectItself() {
        test::TestPlatform platform;
        ViewObject hiddenParent;
        hiddenParent.setActive(false);
        PanelScene scene({"login", "wall"});
        scene.panels[1]->viewObject()->setParent(&hiddenParent);
        scene.panels[1]->viewObject()->setActive(true);
        QCOMPARE(scene.navigation.GetActivePanelID(), QString("wall"));
        // Moves the object back so that it is destroyed with its scene; `hiddenParent` was
        // declared earlier and lives longer.
        scene.panels[1]->viewObject()->setParent(&scene.root);
    }

    void panelsAreEnabledAndDisabledWithTheirObject() {
        test::TestPlatform platform;
        PanelScene scene({"login", "wall"}, "login");
        CountingPanel* login = scene.panels[0];
        CountingPanel* wall = scene.panels[1];
        QCOMPARE(login->enables, 1);
        QCOMPARE(wall->enables, 0);

        scene.navigation.ShowPanel("wall");
        QCOMPARE(login->disables, 1);
        QCOMPARE(wall->enables, 1);
        QCOMPARE(wall->statuses, (QList<bool>{true}));
        QCOMPARE(login->statuses, (QList<bool>{false}));

        scene.navigation.ShowPanel("wall");
        QCOMPARE(wall->statuses, (QList<bool>{true}));
        QCOMPARE(wall->enables, 1);
    }

    // Asking for the panel already shown changes no panel, but the menus are closed first and the
    // touch catcher goes off with them.
    void showPanelClosesMenusEvenWhenIgnored() {
        test::TestPlatform platform;
        Menus menus;
        PanelScene scene({"login", "wall"}, "wall");
        menus.manager.SwitchSideMenuStatus();
        QVERIFY(menus.detector->enabled());

        scene.navigation.ShowPanel("wall");

        QCOMPARE(scene.activeIds(), QStringList{"wall"});
        QVERIFY(!menus.sideOpen());
        QVERIFY(!menus.detector->enabled());
        QCOMPARE(scene.navigation.menusManager(), &menus.manager);
    }

    // While a menus manager is bound, only that one is closed, even though another exists. Once
    // the bound one is destroyed at the end of the block, the next ShowPanel falls back to the
    // remaining one.
    void showPanelPrefersTheBoundMenusAndReplacesADestroyedOne() {
        test::TestPlatform platform;
        Menus first;
        PanelScene scene({"login", "wall"}, "login");
        {
            Menus bound;
            scene.navigation.setMenusManager(&bound.manager);
            bound.manager.SwitchBottomMenuStatus();
            // Opened as well, so that its staying open proves the unbound manager was not touched.
            first.manager.SwitchBottomMenuStatus();
            scene.navigation.ShowPanel("wall");
            QVERIFY(!bound.bottomOpen());
            QVERIFY(first.bottomOpen());
        }
        scene.navigation.ShowPanel("login");
        QCOMPARE(scene.navigation.menusManager(), &first.manager);
        QVERIFY(!first.bottomOpen());
    }

    // Panels must switch normally when there is no menus manager to find.
    void showPanelWithoutAnyMenus() {
        test::TestPlatform platform;
        PanelScene scene({"login", "wall"}, "login");
        scene.navigation.ShowPanel("wall");
        QCOMPARE(scene.activeIds(), QStringList{"wall"});
        QCOMPARE(scene.navigation.menusManager(), nullptr);
    }

    void menusOpenAndCloseWithTheTouchCatcher() {
        test::TestPlatform platform;
        Menus menus;
        menus.manager.SwitchSideMenuStatus();
        QVERIFY(menus.sideOpen());
        QVERIFY(menus.detector->enabled());
        menus.manager.SwitchSideMenuStatus();
        QVERIFY(!menus.sideOpen());
        QVERIFY(!menus.detector->enabled());

        menus.manager.SwitchBottomMenuStatus();
        QVERIFY(menus.bottomOpen());
        QVERIFY(menus.detector->enabled());
        // Switched while the bottom menu is open, so HideAllMenus has to end with both closed and
        // the touch catcher off.
        menus.manager.SwitchSideMenuStatus();
        menus.manager.HideAllMenus();
        QVERIFY(!menus.sideOpen());
        QVERIFY(!menus.bottomOpen());
        QVERIFY(!menus.detector->enabled());
    }

    // Animators and touch catcher are never set, and each call has to cope with that.
    void menusWithoutBindingsDoNothing() {
        test::TestPlatform platform;
        MenusManager menus;
        menus.complete();
        menus.SwitchSideMenuStatus();
        menus.SwitchBottomMenuStatus();
        menus.HideAllMenus();
        QCOMPARE(menus.sideMenuAnim(), nullptr);
    }

    void switchObjectAndBottomPanel() {
        test::TestPlatform platform;
        PanelScene scene({"login"});
        ViewObject object;
        scene.navigation.SwitchObjectEnabledStatus(&object);
        QVERIFY(!object.active());
        scene.navigation.SwitchObjectEnabledStatus(&object);
        QVERIFY(object.active());
        // A null object is accepted and ignored.
        scene.navigation.SwitchObjectEnabledStatus(nullptr);

        Animator bottom;
        // Called before any bottom panel is set, which must do nothing. After that, each call
        // flips the animator's "active" flag, starting from false.
        scene.navigation.SwitchBottomPanelStatus();
        scene.navigation.setBottomPanel(&bottom);
        scene.navigation.SwitchBottomPanelStatus();
        QVERIFY(bottom.getBool("active"));
        scene.navigation.SwitchBottomPanelStatus();
        QVERIFY(!bottom.getBool("active"));
    }

    void destroyedPanelsLeaveTheList() {
        test::TestPlatform platform;
        PanelScene scene({"login", "wall"}, "wall");
        // takeLast() removes the panel from the scene's own list, so activeIds() does not touch
        // the deleted one. The manager has to drop it from its list by itself.
        delete scene.panels.takeLast();
        QCOMPARE(scene.navigation.panelObjects().size(), 1);
        QCOMPARE(scene.navigation.GetActivePanelID(), QString());
        scene.navigation.ShowPanel("login");
        QCOMPARE(scene.activeIds(), QStringList{"login"});
    }
};

QTEST_GUILESS_MAIN(PanelNavigationTest)
#include "tst_panel_navigation.moc"
