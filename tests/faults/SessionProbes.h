#pragma once

// Probes of the session: the login panel and the push registration upload.

#include <QTest>

#include "DemoAccounts.h"
#include "FaultProbe.h"
#include "LoginScene.h"
#include "runtime/Platform.h"
#include "session/AutoLoginController.h"
#include "session/SessionRenewal.h"

namespace jardin::test {

// E-mail and password typed on the login panel, "INICIAR SESIÓN" pressed.
class LoginProbe : public FaultProbe {
    LoginScene scene;
    static constexpr auto kPassword = "jardin123";

  public:
    LoginProbe() { scene.completeLogin(); }
    QString account() const override { return {}; }
    void arrange(FaultBench& bench) override {
        // The remembered credentials are read on the first frame; typing comes after.
        QVERIFY(bench.waitFor(
            [&] { return scene.login->isStarted() && scene.login->routines.count() == 0; }));
        scene.email.setText(kGomez);
        scene.pass.setText(kPassword);
    }
    void act(FaultBench&) override { scene.loginButton.click(); }
    bool settled(FaultBench&) override { return scene.loginButton.interactable(); }
    void verify(FaultBench&, ServerFault fault) override {
        QCOMPARE(scene.email.text(), kGomez);
        QCOMPARE(scene.pass.text(), QString(kPassword));
        // Every fault is told: a 200 that is no login is the service's error.
        QVERIFY(scene.alertLabel.active());
        QCOMPARE(scene.alertLabel.text(), expectedText(fault));
        QCOMPARE(scene.alertPanelText.text(), expectedText(fault));
        QVERIFY(AutoLoginController::UserToken().isEmpty());
        QVERIFY(!scene.familyBars.active());
        QVERIFY(!scene.wallView.active());
    }
    QList<RoutineOwner> owners() const override {
        return {{scene.login.get()}, {&scene.firebase}, {&scene.notifications}};
    }
    QString failureState(ServerFault fault) const override {
        return QStringLiteral("\"%1\", texts kept").arg(expectedText(fault).left(24) + "…");
    }

    static QString expectedText(ServerFault fault) {
        if (noHttpAnswer(fault))
            return LoginManager::kNetworkErrorText;
        if (httpError(fault))
            return LoginManager::kHttpErrorText;
        return QStringLiteral("Error en servicio de login");
    }
};

// A session refused on the wall: the login panel comes back with the reason and signs in again
// by itself with the remembered credentials; that login meets the fault.
class RenewalProbe : public FaultProbe {
    LoginScene scene;
    static constexpr auto kPassword = "jardin123";

    template <typename Step>
    bool run(FaultBench& bench, Step step) {
        bool done = false;
        Routines routines;
        routines.start([](Step step, bool& done) -> Routine {
            co_await step();
            done = true;
        }(std::move(step), done));
        return bench.waitFor([&] { return done; });
    }

  public:
    void arrange(FaultBench& bench) override {
        // A renewal follows the previous one after a pause; each row starts past it.
        static int rows = 0;
        bench.clock().setNow(bench.clock().now().addSecs(3600 * ++rows));
        Platform::instance().settings().setValue(LoginManager::kEmailKey, kGomez);
        QVERIFY(run(bench, [] {
            return Platform::instance().credentials().write(LoginManager::kPassKey, kPassword);
        }));
        scene.completeLogin();
        QVERIFY(bench.waitFor(
            [&] { return scene.login->isStarted() && scene.login->routines.count() == 0; }));
        scene.navigation.ShowPanel("wall");
        scene.familyBars.setActive(true);
    }
    ~RenewalProbe() override {
        scene.login.reset();
        Routines routines;
        routines.start([]() -> Routine {
            co_await Platform::instance().credentials().remove(LoginManager::kPassKey);
        }());
    }
    // What a 401 of any operation leads to.
    void act(FaultBench&) override { scene.login->OnSessionExpired(); }
    bool settled(FaultBench&) override { return scene.login->routines.count() == 0; }
    void verify(FaultBench&, ServerFault) override {
        QCOMPARE(scene.navigation.GetActivePanelID(), QString("login"));
        QVERIFY(scene.alertLabel.active());
        QCOMPARE(scene.alertLabel.text(), QString(SessionRenewal::kSessionExpiredText));
        QVERIFY(AutoLoginController::UserToken().isEmpty());
        QVERIFY(!scene.familyBars.active());
        QVERIFY(scene.loginButton.interactable());
        QCOMPARE(scene.email.text(), kGomez);  // the remembered credentials, ready to try again
        QCOMPARE(scene.pass.text(), QString(kPassword));
    }
    QList<RoutineOwner> owners() const override {
        return {{scene.login.get()}, {&scene.firebase}, {&scene.notifications}};
    }
    QString failureState(ServerFault) const override {
        return "login panel with the expiry reason, credentials kept";
    }
};

// The registration token uploaded after a login; the user is never told.
class PushUploadProbe : public FaultProbe {
    FirebaseController firebase;
    static constexpr auto kToken = "registro-de-prueba-7f3a9c";

  public:
    PushUploadProbe() { firebase.complete(); }
    ~PushUploadProbe() override { FirebaseController::setFCMToken({}); }
    // The controller asks the push client for its token on its first frame; ours comes after.
    void arrange(FaultBench& bench) override {
        QVERIFY(
            bench.waitFor([&] { return firebase.isStarted() && firebase.routines.count() == 0; }));
        FirebaseController::setFCMToken(kToken);
    }
    void act(FaultBench&) override { firebase.UploadToken(); }
    bool settled(FaultBench&) override { return FirebaseController::uploadsUnderWay() == 0; }
    void verify(FaultBench& bench, ServerFault fault) override {
        QVERIFY(!bench.log->all().contains(kToken));
        // Only a late answer comes after the server stored the token.
        QCOMPARE(bench.backend->server().pushTokensFor(kGomez.toStdString()).empty(),
                 fault != ServerFault::LateAnswer);
        QCOMPARE(FirebaseController::FCMToken(), QString(kToken));
    }
    QList<RoutineOwner> owners() const override {
        return {{&firebase}, {QStringLiteral("token uploads"), [] {
                                  return FirebaseController::uploadsUnderWay();
                              }}};
    }
    QString failureState(ServerFault) const override { return "nothing shown, token not logged"; }
};

}  // namespace jardin::test
