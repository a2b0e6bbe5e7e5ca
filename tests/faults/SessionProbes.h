#pragma once

// Probes of the session: the login panel and the push registration upload.

#include <QTest>

#include "DemoAccounts.h"
#include "FaultProbe.h"
#include "LoginScene.h"
#include "RenewableSession.h"
#include "runtime/Platform.h"
#include "services/SessionExpiry.h"
#include "session/AutoLoginController.h"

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

// A refused session renewed with the remembered credentials: that login meets the fault, so the
// session ends and the login panel comes back with the reason and the credentials to try again.
class RenewalProbe : public FaultProbe {
    LoginScene scene;
    static constexpr auto kPassword = "jardin123";

  public:
    void arrange(FaultBench& bench) override {
        QVERIFY(rememberForRenewal(*bench.platform, kGomez, kPassword));
        scene.completeLogin();
        QVERIFY(bench.waitFor(
            [&] { return scene.login->isStarted() && scene.login->routines.count() == 0; }));
        scene.login->OnSuccefullLogin(std::nullopt);
        scene.notifications.StopNotificationsCheck();
        bench.backend->server().revokeSessions();
    }
    ~RenewalProbe() override {
        scene.login.reset();
        Routines routines;
        routines.start([]() -> Routine {
            co_await Platform::instance().credentials().remove(LoginManager::kPassKey);
        }());
    }
    // The unread-count poll is refused for its session.
    void act(FaultBench&) override { scene.notifications.StartNotificationsCheck("false"); }
    bool settled(FaultBench&) override {
        return scene.navigation.GetActivePanelID() == QLatin1String("login");
    }
    void verify(FaultBench&, ServerFault) override {
        QVERIFY(scene.alertLabel.active());
        QCOMPARE(scene.alertLabel.text(), QString(SessionExpiry::kExpiredText));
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
    bool endsTheSession(ServerFault, const QString&) const override { return true; }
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
