// Every panel that loads, through its real QML against the demo server: the spinner while it
// loads, its own text when there is nothing, and "No se pudo cargar." with "Reintentar" when the
// backend fails or does not answer; "Reintentar" sends the same request again and shows what
// comes.
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTest>

#include "DemoAccounts.h"
#include "DemoBackend.h"
#include "QmlScene.h"
#include "ServicesTestConfig.h"
#include "StubHttpServer.h"
#include "TestPlatform.h"
#include "notifications/NotificationsManager.h"
#include "runtime/PictureStore.h"
#include "runtime/QmlModule.h"
#include "session/AutoLoginController.h"
#include "session/PanelObject.h"
#include "ui/LoadState.h"
#include "wall/PostManager.h"

JARDIN_IMPORT_QML_MODULE(Jardin_Runtime)
JARDIN_IMPORT_QML_MODULE(Jardin_Ui)
JARDIN_IMPORT_QML_MODULE(Jardin_Session)
JARDIN_IMPORT_QML_MODULE(Jardin_Wall)
JARDIN_IMPORT_QML_MODULE(Jardin_Gallery)
JARDIN_IMPORT_QML_MODULE(Jardin_Messaging)
JARDIN_IMPORT_QML_MODULE(Jardin_Calendar)
JARDIN_IMPORT_QML_MODULE(Jardin_Profiles)
JARDIN_IMPORT_QML_MODULE(Jardin_Notifications)

using namespace jardin;
using jardin::server::ServerFault;
using Status = LoadState::Status;

namespace {

const char* kScene = R"(
import QtQuick
import Jardin.Wall
import Jardin.Gallery
import Jardin.Messaging
import Jardin.Calendar
import Jardin.Profiles
import Jardin.Notifications
import Jardin.Runtime as JR

Item {
    width: 360
    height: 640
    %1
}
)";

// One panel of the family scene as the tests drive it.
struct Panel {
    test::QmlScene scene;
    QQuickWindow window;
    PanelObject* component = nullptr;

    // A panel's element name, or a whole element.
    bool load(QString view) {
        if (!view.contains('{'))
            view += QStringLiteral(" { anchors.fill: parent }");
        scene.engine().addImageProvider("pictures", PictureStore::createProvider());
        if (!scene.load(QString::fromLatin1(kScene).arg(view).toUtf8(),
                        QUrl("qrc:/test/Panel.qml")))
            return false;
        component = scene.rootItem()->findChild<PanelObject*>();
        return component && scene.showIn(window);
    }
    LoadState* state(const char* property = "loadState") const {
        return component->property(property).value<LoadState*>();
    }
    QQuickItem* shown(const QString& name) const {
        QQuickItem* item = scene.item(name);
        return item && item->isVisible() ? item : nullptr;
    }
    QString shownText(const QString& name) const {
        QQuickItem* item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    void click(const QString& name) {
        QQuickItem* item = shown(name);
        QVERIFY2(item, qPrintable(name));
        const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, center.toPoint());
    }
    // A finger pulling the list `distance` pixels down from near its top, then letting go.
    void pull(const QString& list, int distance) {
        QQuickItem* item = shown(list);
        QVERIFY2(item, qPrintable(list));
        const QPoint from = item->mapToScene(QPointF(item->width() / 2, 60)).toPoint();
        QTest::mousePress(&window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(&window, from + QPoint(0, step * distance / 10), 16);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, from + QPoint(0, distance), 16);
    }
    ~Panel() {
        if (component)
            component->SetPanelStatus(false);
        scene.destroyRoot();
    }
};

// Rows of the failure table that are not faults of the demo server.
constexpr int kStubServerError = -1;
constexpr int kClosedPort = -2;

// An address where nothing listens any more.
QString closedPortUrl() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

}  // namespace

class PanelLoadStatesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestPlatform> platform;
    std::unique_ptr<test::DemoBackend> backend;

  private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init() {
        platform = std::make_unique<test::TestPlatform>();
        // The demo server dates its gallery and events around the real month.
        platform->clock().setNow(QDateTime::currentDateTime());
        backend = std::make_unique<test::DemoBackend>();
        QVERIFY(backend->start());
    }
    void cleanup() {
        AutoLoginController::setUserID(0);
        backend.reset();
        platform.reset();
    }

    void aFailedLoadOffersToRetryTheSameRequest_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fault");
        const QList<std::tuple<const char*, const char*, const char*>> panels = {
            {"WallPanel", "post", "wall"},
            {"GalleryPanelView", "gallery", "gallery"},
            {"MessagesPanelView", "conversation", "conversations"},
            {"CalendarPanelView", "calendar", "calendar"},
            {"ProfilePanelView", "parent", "profile"},
        };
        for (const auto& [view, operation, name] : panels) {
            QTest::addRow("%s, server error", name)
                << view << operation << name << int(ServerFault::ServerError);
            QTest::addRow("%s, no answer", name)
                << view << operation << name << int(ServerFault::RefuseConnection);
            QTest::addRow("%s, another backend answering 500", name)
                << view << operation << name << kStubServerError;
            QTest::addRow("%s, closed port", name) << view << operation << name << kClosedPort;
        }
    }
    void aFailedLoadOffersToRetryTheSameRequest() {
        QFETCH(QString, view);
        QFETCH(QString, operation);
        QFETCH(QString, name);
        QFETCH(int, fault);
        QVERIFY(backend->signIn(test::kGomez));
        AutoLoginController::setUserID(test::kGomezId);
        test::StubHttpServer stub;
        if (fault == kStubServerError) {
            QVERIFY(stub.listen());
            stub.setReply(500, R"({"operations":[]})");
            test::ServicesTestConfig::pointAt(stub.baseUrl());
        } else if (fault == kClosedPort) {
            test::ServicesTestConfig::pointAt(closedPortUrl());
        } else {
            backend->server().setFault(operation.toStdString(), ServerFault(fault));
        }
        Panel panel;
        QVERIFY2(panel.load(view), qPrintable(panel.scene.errorString()));

        panel.component->SetPanelStatus(true);
        QCOMPARE(panel.state()->status(), Status::Loading);
        QVERIFY(panel.shown(name + "Loading"));
        QVERIFY(platform->waitFor([&] { return panel.state()->status() == Status::Failed; }));
        QCOMPARE(panel.shownText(name + "Failed"), QString("No se pudo cargar."));
        QCOMPARE(panel.shownText(name + "Retry"), QString("Reintentar"));
        QVERIFY(!panel.shown(name + "Loading"));
        QVERIFY(!panel.shown(name + "Empty"));
        const auto failed = backend->received(operation);

        backend->server().clearHooks();
        test::ServicesTestConfig::pointAt(backend->baseUrl());
        panel.click(name + "Retry");
        QVERIFY(platform->waitFor([&] { return panel.state()->status() == Status::Loaded; }));
        const auto requests = backend->received(operation);
        // One more request, the same as the failed one (a refused connection may have been tried
        // twice by the network stack).
        QCOMPARE(requests.size(), failed.size() + 1);
        const QString retried =
            QString::fromStdString(requests.last().path + "?" + requests.last().query);
        if (fault == kStubServerError) {
            QCOMPARE(stub.requests.size(), 1);
            QCOMPARE(QString::fromUtf8(stub.requests[0].target), retried);
        } else if (fault != kClosedPort) {
            QCOMPARE(retried,
                     QString::fromStdString(failed.first().path + "?" + failed.first().query));
        }
        QVERIFY(!panel.shown(name + "Failed"));
        QVERIFY(!panel.shown(name + "Retry"));
        QVERIFY2(panel.scene.warnings().isEmpty(), qPrintable(panel.scene.firstWarning()));
    }

    // An answer with an empty list, from a stub; the family without children of the demo server
    // for the rows without a body.
    void anEmptyAnswerShowsThePanelsOwnText_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("emptyText");
        QTest::newRow("wall") << "WallPanel"
                              << "wall" << QByteArray(R"({"posts":[]})")
                              << "Aún no hay publicaciones en el muro.";
        QTest::newRow("gallery") << "GalleryPanelView"
                                 << "gallery" << QByteArray(R"({"multimedias":[]})")
                                 << "Aún no hay fotos ni videos en la galería.";
        QTest::newRow("conversations") << "MessagesPanelView"
                                       << "conversations" << QByteArray(R"({"conversations":[]})")
                                       << "Aún no tienes conversaciones con el jardín.";
        QTest::newRow("calendar") << "CalendarPanelView"
                                  << "calendar" << QByteArray(R"({"events":[]})")
                                  << "No hay eventos este mes";
        QTest::newRow("gallery of the family without children")
            << "GalleryPanelView"
            << "gallery" << QByteArray() << "Aún no hay fotos ni videos en la galería.";
        QTest::newRow("conversations of the family without children")
            << "MessagesPanelView"
            << "conversations" << QByteArray() << "Aún no tienes conversaciones con el jardín.";
    }
    void anEmptyAnswerShowsThePanelsOwnText() {
        QFETCH(QString, view);
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(QString, emptyText);
        test::StubHttpServer stub;
        if (data.isEmpty()) {
            QVERIFY(backend->signIn(test::kNewFamily));
        } else {
            QVERIFY(stub.listen());
            stub.setReply(200,
                          R"({"operations":[{"dataType":"x","errors":[],"data":)" + data + "}]}");
            test::ServicesTestConfig::pointAt(stub.baseUrl());
        }
        Panel panel;
        QVERIFY2(panel.load(view), qPrintable(panel.scene.errorString()));
        panel.component->SetPanelStatus(true);
        QVERIFY(platform->waitFor([&] { return panel.state()->status() == Status::Empty; }));
        QCOMPARE(panel.shownText(name + "Empty"), emptyText);
        QVERIFY(!panel.shown(name + "Loading"));
        QVERIFY(!panel.shown(name + "Retry"));
        QVERIFY2(panel.scene.warnings().isEmpty(), qPrintable(panel.scene.firstWarning()));
    }

    void aFailedFurtherPageOffersToRetryItAtTheFootOfTheWall() {
        QVERIFY(backend->signIn(test::kGomez));
        Panel panel;
        QVERIFY2(panel.load("WallPanel"), qPrintable(panel.scene.errorString()));
        auto* wall = qobject_cast<PostManager*>(panel.component);
        QVERIFY(wall);
        wall->SetPanelStatus(true);
        QVERIFY(platform->waitFor([&] { return wall->postCards().size() == 5; }));
        QVERIFY(platform->waitFor([&] { return !wall->gettingPostData(); }));

        backend->server().setFault("post", ServerFault::ServerError);
        QQuickItem* list = panel.shown("wallList");
        QVERIFY(platform->waitFor([&] {
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
            return wall->pageState()->status() == Status::Failed;
        }));
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QVERIFY(platform->waitFor([&] { return panel.shown("wallPageRetry") != nullptr; }));
        QCOMPARE(panel.shownText("wallPageFailed"), QString("No se pudo cargar."));
        QCOMPARE(panel.shownText("wallPageRetry"), QString("Reintentar"));
        QVERIFY(!panel.shown("wallFailed"));
        const auto failed = backend->received("post");

        backend->server().clearHooks();
        panel.click("wallPageRetry");
        QVERIFY(platform->waitFor([&] { return wall->postCards().size() == 10; }));
        const auto requests = backend->received("post");
        QCOMPARE(requests.size(), failed.size() + 1);
        QCOMPARE(requests.last().query, failed.last().query);
        QVERIFY(!panel.shown("wallPageRetry"));
        QVERIFY2(panel.scene.warnings().isEmpty(), qPrintable(panel.scene.firstWarning()));
    }

    // The bell list follows the scene's polling; "Reintentar" polls again at once.
    void theBellListOffersToRetryAFailedPoll() {
        QVERIFY(backend->signIn(test::kGomez));
        backend->server().setFault("getNotificationsRead", ServerFault::ServerError);
        Panel panel;
        QVERIFY2(panel.load(R"(Item {
        anchors.fill: parent
        JR.ViewObject { id: bellModel; active: true }
        JR.Container { id: entries }
        NotificationMessage { id: entryTemplate; iconSprites: ["dynamic_feed", "chat", "event"] }
        NotificationsManager { objectName: "polling" }
        BellNotifications {
            id: bell
            viewObject: bellModel
            notificationLinkPrefab: entryTemplate
            previewMessagesParent: entries
        }
        TopNotificacions { bellNotifications: bell }
        BellNotificationsPanel { anchors.fill: parent; panelObject: bell; entries: entries }
    })"),
                 qPrintable(panel.scene.errorString()));
        auto* polling = panel.scene.rootItem()->findChild<NotificationsManager*>();
        QVERIFY(polling);
        QVERIFY(panel.shown("notificationsLoading"));

        polling->StartNotificationsCheck("false");
        QVERIFY(platform->waitFor([&] { return panel.shown("notificationsRetry") != nullptr; }));
        QCOMPARE(panel.shownText("notificationsFailed"), QString("No se pudo cargar."));
        QCOMPARE(panel.shownText("notificationsRetry"), QString("Reintentar"));
        QVERIFY(!panel.shown("noNotifications"));
        const auto failed = backend->received("getNotificationsRead");

        backend->server().clearHooks();
        panel.click("notificationsRetry");
        QVERIFY(platform->waitFor([&] { return panel.state()->status() == Status::Loaded; }));
        const auto requests = backend->received("getNotificationsRead");
        QCOMPARE(requests.size(), failed.size() + 1);
        QCOMPARE(requests.last().query, failed.last().query);
        QVERIFY(!panel.shown("notificationsFailed"));
        QVERIFY(!panel.shown("noNotifications"));
        QVERIFY(panel.shown("notificationText"));
        polling->StopNotificationsCheck();
        QVERIFY2(panel.scene.warnings().isEmpty(), qPrintable(panel.scene.firstWarning()));
    }

    void pullingAListDownPastItsTopLoadsItAgain_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("list");
        QTest::newRow("wall") << "WallPanel"
                              << "post"
                              << "wallList";
        QTest::newRow("gallery") << "GalleryPanelView"
                                 << "gallery"
                                 << "galleryGrid";
        QTest::newRow("conversations") << "MessagesPanelView"
                                       << "conversation"
                                       << "conversationList";
    }
    void pullingAListDownPastItsTopLoadsItAgain() {
        QFETCH(QString, view);
        QFETCH(QString, operation);
        QFETCH(QString, list);
        QVERIFY(backend->signIn(test::kGomez));
        Panel panel;
        QVERIFY2(panel.load(view), qPrintable(panel.scene.errorString()));
        panel.component->SetPanelStatus(true);
        QVERIFY(platform->waitFor([&] { return panel.state()->status() == Status::Loaded; }));
        platform->tick(3);
        QCOMPARE(backend->received(operation).size(), 1);

        // A short pull is a scroll, not a refresh; a long one asks again, once.
        panel.pull(list, 30);
        QCOMPARE(panel.state()->status(), Status::Loaded);
        panel.pull(list, 400);
        QVERIFY(platform->waitFor([&] {
            return backend->received(operation).size() == 2 &&
                   panel.state()->status() == Status::Loaded;
        }));
        const auto requests = backend->received(operation);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[1].path, requests[0].path);
        QVERIFY2(panel.scene.warnings().isEmpty(), qPrintable(panel.scene.firstWarning()));
    }

    void aFamilyWithoutChildrenIsToldSo() {
        QVERIFY(backend->signIn(test::kNewFamily));
        AutoLoginController::setUserID(test::kNewFamilyId);
        Panel panel;
        QVERIFY2(panel.load("ProfilePanelView"), qPrintable(panel.scene.errorString()));
        panel.component->SetPanelStatus(true);
        QVERIFY(platform->waitFor([&] { return panel.state()->status() == Status::Loaded; }));
        QCOMPARE(panel.state("childrenState")->status(), Status::Empty);
        QCOMPARE(panel.shownText("profileChildrenEmpty"),
                 QString("Aún no hay niños asociados a tu cuenta"));
        QCOMPARE(panel.shownText("profileName"), QString("Marta Vidal"));
        QVERIFY(!panel.shown("profileStudentCard"));
        QVERIFY(!panel.shown("profileLoading"));
        QVERIFY(!panel.shown("profileChildrenLoading"));
        QVERIFY2(panel.scene.warnings().isEmpty(), qPrintable(panel.scene.firstWarning()));
    }
};

QTEST_MAIN(PanelLoadStatesTest)
#include "tst_panel_load_states.moc"
