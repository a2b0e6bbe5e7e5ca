// Reloading the active scene, as a successful deletion does, with the session flag set: the new
// scene's components are the ones found and the ones that run; the old scene's are disabled
// before the new ones wake, even though the Loader deletes their objects only afterwards.

#include <QPointer>
#include <QQuickItem>
#include <QtTest>

#include "AppDriver.h"
#include "notifications/NotificationsManager.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"
#include "session/AutoLoginController.h"
#include "session/LoginManager.h"
#include "session/PanelNavigationManager.h"
#include "session/SystemManagers.h"
#include "session/TeacherTopBarManager.h"

using namespace jardin;

class TestE2EScenes : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void familySceneReloadPollsFromTheNewScene();
    void staffSceneReloadRunsTheNewScene();

  private:
    int polls();
    // Reloads the active scene and waits until the Loader has deleted the old one.
    void reload(QPointer<QObject> oldRoot);

    test::AppDriver app_;
};

void TestE2EScenes::initTestCase() {
    app_.start("JardinE2EScenes", "e2e_scenes");
    QVERIFY(app_.started());
}

void TestE2EScenes::cleanupTestCase() {
    app_.stop();
}

int TestE2EScenes::polls() {
    int count = 0;
    for (const auto& request : app_.server().receivedRequests())
        count += request.operation == "getNotificationsRead" ? 1 : 0;
    return count;
}

void TestE2EScenes::reload(QPointer<QObject> oldRoot) {
    AutoLoginController::performAutoLogin = true;
    SceneLoader::instance()->load(SceneLoader::instance()->sceneName());
    QVERIFY(app_.platform().waitFor([&] { return oldRoot.isNull(); }));
}

void TestE2EScenes::familySceneReloadPollsFromTheNewScene() {
    app_.signIn("familia.gomez@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("wallPanel"));
    QPointer<NotificationsManager> oldPolling = Scene::find<NotificationsManager>();
    QVERIFY(oldPolling && oldPolling->isChecking());
    QPointer<SystemManagers> oldManagers = SystemManagers::Instance();
    QVERIFY(oldManagers);
    QPointer<QObject> oldScene = app_.shown("appScene");
    QVERIFY(oldScene);

    // The old scene ends before the new one is created: its polling stops at the switch.
    bool oldStoppedFirst = false;
    QObject::connect(SceneLoader::instance(), &SceneLoader::sceneChanged, oldPolling.data(), [&] {
        oldStoppedFirst = !oldPolling->isChecking() && oldPolling->isRetired();
    });
    reload(oldScene);
    QVERIFY(oldStoppedFirst);

    auto* polling = Scene::find<NotificationsManager>();
    QVERIFY(polling);
    QVERIFY(polling != oldPolling);
    QVERIFY(polling->isChecking());  // auto-login started the new scene's polling
    QCOMPARE(Scene::findAll<NotificationsManager>().size(), 1);
    QCOMPARE(Scene::findAll<LoginManager>().size(), 1);
    QVERIFY(SystemManagers::Instance());
    QVERIFY(SystemManagers::Instance() != oldManagers);
    QVERIFY(app_.waitShown("wallPanel"));
    QVERIFY(app_.waitShown("postCard"));
    QVERIFY(!app_.shown("loginPanel"));

    // The next poll comes from the new scene, on its own delay.
    const int before = polls();
    app_.platform().clock().advance(polling->notificationsDelay * 1000);
    QVERIFY(app_.platform().waitFor([&] { return polls() == before + 1; }));

    // Its indicators and navigation belong to the new scene too: an entry of the bell list works.
    app_.click("bellButton");
    QVERIFY(app_.waitShown("bellNotificationsPanel"));
    QCOMPARE(Scene::find<PanelNavigationManager>()->GetActivePanelID(), QString("notifications"));
    app_.screenshot("family_reloaded.png");
}

void TestE2EScenes::staffSceneReloadRunsTheNewScene() {
    app_.click("logoutButton");
    QVERIFY(app_.waitShown("loginButton"));
    AutoLoginController::performAutoLogin = false;
    app_.signIn("maestra.ana@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("teacherTopBar"));
    QPointer<TeacherTopBarManager> oldTopBar = Scene::find<TeacherTopBarManager>();
    QPointer<SystemManagers> oldManagers = SystemManagers::Instance();
    QVERIFY(oldTopBar && oldManagers);
    QCOMPARE(Scene::find<NotificationsManager>(), nullptr);  // the family scene's are gone
    QPointer<QObject> oldScene = app_.shown("createPostScene");
    QVERIFY(oldScene);

    reload(oldScene);

    QVERIFY(app_.waitShown("teacherTopBar"));
    auto* topBar = Scene::find<TeacherTopBarManager>();
    QVERIFY(topBar && topBar != oldTopBar && !topBar->isRetired());
    QVERIFY(SystemManagers::Instance() && SystemManagers::Instance() != oldManagers);
    QCOMPARE(Scene::findAll<PanelNavigationManager>().size(), 1);
    app_.click("staffTab_history");
    QCOMPARE(app_.shown("teacherTitle")->property("text").toString(), QString("Historial"));
    QVERIFY(app_.shown("staffHistoryPanel"));
    app_.screenshot("staff_reloaded.png");

    // Its log-out still leads to the family scene's login panel.
    app_.click("teacherLogoutButton");
    QVERIFY(app_.waitShown("loginButton"));
    QVERIFY(!AutoLoginController::performAutoLogin);
}

QTEST_MAIN(TestE2EScenes)
#include "tst_e2e_scenes.moc"
