#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "TestPlatform.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"
#include "session/AppSceneManager.h"
#include "session/AutoLoginController.h"
#include "session/SystemManagers.h"
#include "session/TeacherTopBarManager.h"
#include "session/VideoSceneManager.h"

using namespace jardin;

using SceneSwitch = std::function<void(const QString&)>;
// Makes the function type known to Qt's meta-type system, through which the test table stores and
// fetches its columns.
Q_DECLARE_METATYPE(SceneSwitch)

class SceneSwitchesTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        for (const char* name : {"AppScene", "CreatePostScene", "VideoScene", "ParentPostScene"})
            SceneLoader::instance()->registerScene(name,
                                                   QUrl(QString("qrc:/test/%1.qml").arg(name)));
    }

    void switches_data() {
        QTest::addColumn<SceneSwitch>("operation");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("flagBefore");
        QTest::addColumn<QString>("expectedScene");
        QTest::addColumn<bool>("expectedFlag");
        QTest::addColumn<bool>("signedOut");

        const SceneSwitch appLoad = [](const QString& s) { AppSceneManager().LoadScene(s); };
        const SceneSwitch staffLoad = [](const QString& s) { TeacherTopBarManager().LoadScene(s); };
        const SceneSwitch staffLogout = [](const QString& s) { TeacherTopBarManager().Logout(s); };
        const SceneSwitch videoBack = [](const QString&) { VideoSceneManager().LoadMainScene(); };

        QTest::newRow("family control keeps the flag off")
            << appLoad << "VideoScene" << false << "VideoScene" << false << false;
        QTest::newRow("family control keeps the flag on")
            << appLoad << "ParentPostScene" << true << "ParentPostScene" << true << false;
        QTest::newRow("staff control keeps the flag on")
            << staffLoad << "VideoScene" << true << "VideoScene" << true << false;
        QTest::newRow("staff control keeps the flag off")
            << staffLoad << "AppScene" << false << "AppScene" << false << false;
        QTest::newRow("staff log-out clears the flag")
            << staffLogout << "AppScene" << true << "AppScene" << false << true;
        QTest::newRow("back from the video scene sets the flag")
            << videoBack << "" << false << "AppScene" << true << false;
    }

    void switches() {
        QFETCH(SceneSwitch, operation);
        QFETCH(QString, argument);
        QFETCH(bool, flagBefore);
        QFETCH(QString, expectedScene);
        QFETCH(bool, expectedFlag);
        QFETCH(bool, signedOut);
        test::TestPlatform platform;
        SceneLoader::instance()->loadNow("CreatePostScene");
        AutoLoginController::performAutoLogin = flagBefore;
        AutoLoginController::setUserToken("token-of-the-session");
        AutoLoginController::setUserID(7);
        QSignalSpy requested(SceneLoader::instance(), &SceneLoader::sceneRequested);

        operation(argument);

        // The flag is set before the switch, and the switch waits for the next turn.
        QCOMPARE(AutoLoginController::performAutoLogin, expectedFlag);
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.at(0).at(0).toString(), expectedScene);
        QCOMPARE(SceneLoader::instance()->sceneName(), QString("CreatePostScene"));
        QTRY_COMPARE(SceneLoader::instance()->sceneName(), expectedScene);
        // Only a log-out ends the session; a scene switch keeps it.
        QCOMPARE(AutoLoginController::UserToken(),
                 signedOut ? QString() : QString("token-of-the-session"));
        QCOMPARE(AutoLoginController::UserID(), 7);
        QCOMPARE(AutoLoginController::performAutoLogin, expectedFlag);
    }

    void systemManagersIsTheSingleInstanceOfTheScene() {
        test::TestPlatform platform;
        // Fails early if an earlier test left an instance behind, which would make the checks
        // below meaningless.
        QCOMPARE(SystemManagers::Instance(), nullptr);
        auto* firstObject = new ViewObject;
        auto* first = new SystemManagers;
        first->setViewObject(firstObject);
        first->complete();
        QCOMPARE(SystemManagers::Instance(), first);

        // A QPointer, because the duplicate's view object is expected to be deleted by the code
        // under test; it turns null then, where a plain pointer would dangle.
        QPointer<ViewObject> secondObject = new ViewObject;
        SystemManagers second;
        second.setViewObject(secondObject);
        second.complete();
        QCOMPARE(SystemManagers::Instance(), first);
        // No event loop runs here, so pending deferred deletions are delivered by hand before the
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(secondObject.isNull());

        delete first;
        delete firstObject;
        // `second` is still alive at this point, so a null result shows that a rejected duplicate
        // does not move up when the first one goes.
        QCOMPARE(SystemManagers::Instance(), nullptr);
    }

    // The Loader deletes the old scene's objects only after it created the new ones.
    void nextSceneTakesOverWhileTheOldOneIsStillBeingDeleted() {
        test::TestPlatform platform;
        ViewObject oldObject;
        auto* old = new SystemManagers;
        old->setViewObject(&oldObject);
        old->complete();
        QCOMPARE(SystemManagers::Instance(), old);

        // The scene change alone must retire and disable the old object, which stays undeleted
        // until further down.
        SceneLoader::instance()->loadNow("AppScene");
        QCOMPARE(SystemManagers::Instance(), nullptr);
        QVERIFY(old->isRetired());
        QVERIFY(!old->isEnabled());
        QPointer<ViewObject> newObject = new ViewObject;
        SystemManagers next;
        next.setViewObject(newObject);
        next.complete();
        QCOMPARE(SystemManagers::Instance(), &next);
        // Both objects exist now, so the lookups have to pass over the retired one: one result,
        // not two.
        QCOMPARE(Scene::find<SystemManagers>(), &next);
        QCOMPARE(Scene::findAll<SystemManagers>().size(), 1);

        // The late deletion must not clear an instance that already belongs to the next scene.
        delete old;
        QCOMPARE(SystemManagers::Instance(), &next);
        // A duplicate would lose its view object at this step, as in the test above; surviving it
        // shows that `next` was accepted as the instance.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!newObject.isNull());
        delete newObject;
    }
};

// Creates only a QCoreApplication, which is enough for the event loop and needs no display.
QTEST_GUILESS_MAIN(SceneSwitchesTest)
#include "tst_scene_switches.moc"
