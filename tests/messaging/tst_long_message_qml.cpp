// Messages far longer than a person writes, from a backend that stores them: the conversation
// list shows their first line, the thread their start with "Ver más" and the whole text in pieces
// once pressed; no frame takes long.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include "LongTextProbe.h"
#include "LongTexts.h"
#include "QmlScene.h"
#include "ServicesTestConfig.h"
#include "StubHttpServer.h"
#include "TestPlatform.h"
#include "messaging/ConversationMessagesPanel.h"
#include "messaging/MessagesManager.h"
#include "runtime/QmlModule.h"
#include "services/SessionToken.h"
#include "session/AutoLoginController.h"
#include "ui/TextClip.h"

JARDIN_IMPORT_QML_MODULE(Jardin_Runtime)
JARDIN_IMPORT_QML_MODULE(Jardin_Ui)
JARDIN_IMPORT_QML_MODULE(Jardin_Session)
JARDIN_IMPORT_QML_MODULE(Jardin_Authoring)
JARDIN_IMPORT_QML_MODULE(Jardin_Messaging)

using namespace jardin;

namespace {

constexpr qsizetype kLength = 1'000'000;
constexpr qsizetype kNameLength = 100'000;
constexpr qint32 kFamily = 7;

const char* kListScene = R"(
import QtQuick
import Jardin.Messaging

Item {
    width: 360
    height: 640
    MessagesPanelView { anchors.fill: parent }
}
)";

const char* kThreadScene = R"(
import QtQuick
import Jardin.Messaging

Item {
    width: 360
    height: 640
    ConversationThreadView { anchors.fill: parent }
}
)";

QJsonObject message(int id, int sender, const QString& senderName, const QString& text) {
    return QJsonObject{{"senderId", sender},
                       {"seen", true},
                       {"text", text},
                       {"date", "2024-03-04T16:30:00"},
                       {"senderName", senderName},
                       {"receiverId", kFamily},
                       {"receiverName", "Familia Gómez"},
                       {"messageId", id}};
}

QByteArray answer(const char* dataType, const QJsonObject& data) {
    const QJsonObject operation{{"dataType", dataType}, {"errors", QJsonArray()}, {"data", data}};
    return QJsonDocument(QJsonObject{{"operations", QJsonArray{operation}}})
        .toJson(QJsonDocument::Compact);
}

void addKinds() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("name");
    QTest::newRow("words")
        << test::longWords(kLength) << test::longWords(498) + QStringLiteral("…")
        << QStringLiteral(
               "Hoy los niños jugaron en el patio del jardín Hoy los niños jugaron en el "
               "patio del jardín Hoy los niños jugaron en el…")
        << QStringLiteral(
               "Hoy los niños jugaron en el patio del jardín Hoy los niños jugaron en el "
               "patio…");
    QTest::newRow("no spaces") << test::longUnbroken(kLength)
                               << test::longUnbroken(500) + QStringLiteral("…")
                               << test::longUnbroken(120) + QStringLiteral("…")
                               << test::longUnbroken(80) + QStringLiteral("…");
}

QString textOf(const test::QmlScene& scene, const QString& name) {
    QQuickItem* item = scene.item(name);
    return item ? item->property("text").toString() : QStringLiteral("(no %1)").arg(name);
}

}  // namespace

class LongMessageQmlTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestPlatform> platform;
    std::unique_ptr<test::StubHttpServer> stub;

  private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void init() {
        platform = std::make_unique<test::TestPlatform>();
        stub = std::make_unique<test::StubHttpServer>();
        QVERIFY(stub->listen());
        test::ServicesTestConfig::pointAt(stub->baseUrl());
        SessionToken::set(QStringLiteral("token-de-prueba"));
        AutoLoginController::setUserID(kFamily);
    }
    void cleanup() {
        AutoLoginController::setUserID(0);
        SessionToken::clear();
        test::ServicesTestConfig::reset();
        stub.reset();
        platform.reset();
    }

    // Titles and last messages of any length show as one line.
    void theListShowsTheFirstLineOfLongTexts_data() { addKinds(); }
    void theListShowsTheFirstLineOfLongTexts() {
        QFETCH(QString, text);
        QFETCH(QString, preview);
        const auto conversation = [&](int id, const QString& title, const QString& last) {
            return QJsonObject{{"creationDate", "2024-03-04T16:30:00"},
                               {"id", id},
                               {"lastMessage", message(id, 3, "Ana", last)},
                               {"title", title}};
        };
        stub->setReply(
            200, answer("Conversations",
                        QJsonObject{{"conversations", QJsonArray{conversation(2, "", text),
                                                                 conversation(3, "", text),
                                                                 conversation(4, text, "Hola")}}}));
        test::QmlScene scene;
        QVERIFY2(scene.load(kListScene, QUrl("qrc:/test/LongPreviews.qml")),
                 qPrintable(scene.errorString()));
        auto* list = scene.rootItem()->findChild<MessagesManager*>();
        QVERIFY(list);
        list->SetPanelStatus(true);
        QVERIFY(platform->waitFor([&] { return list->previewMessagesSpawned().size() == 3; }));
        QQuickWindow window;
        const double ms = test::firstFrameMs(scene, window);
        QVERIFY2(ms < test::kLongTextFrameBoundMs, qPrintable(QString::number(ms)));
        for (int id : {2, 3, 4})
            QCOMPARE(textOf(scene, QStringLiteral("conversationPreview_%1").arg(id)), preview);
        test::screenshot(window,
                         QStringLiteral("long-previews-%1.png").arg(QTest::currentDataTag()));
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.firstWarning()));
        scene.destroyRoot();
    }

    void aLongMessageShowsItsStartAndTheWholeTextOnDemand_data() { addKinds(); }
    void aLongMessageShowsItsStartAndTheWholeTextOnDemand() {
        QFETCH(QString, text);
        QFETCH(QString, body);
        QFETCH(QString, name);
        stub->setReply(
            200,
            answer("Messages",
                   QJsonObject{{"messages", QJsonArray{message(1, 3, text.left(kNameLength), text),
                                                       message(2, kFamily, "Familia Gómez",
                                                               "Gracias, ahí estaremos.")}}}));
        test::QmlScene scene;
        QVERIFY2(scene.load(kThreadScene, QUrl("qrc:/test/LongMessage.qml")),
                 qPrintable(scene.errorString()));
        auto* thread = scene.rootItem()->findChild<ConversationMessagesPanel*>();
        QVERIFY(thread);
        thread->ShowConversationMessages(2);
        QVERIFY(platform->waitFor([&] { return thread->instantiatedMessages().size() == 2; }));

        QQuickWindow window;
        double ms = test::firstFrameMs(scene, window);
        QVERIFY2(ms < test::kLongTextFrameBoundMs, qPrintable(QString::number(ms)));
        QCOMPARE(textOf(scene, "message_1_text"), body);
        QCOMPARE(textOf(scene, "message_1_sender"), name);
        QQuickItem* toggle = scene.item("message_1_text_toggle");
        QQuickItem* pieces = scene.item("message_1_text_pieces");
        QVERIFY(toggle && pieces);
        QVERIFY(toggle->isVisible() && !pieces->isVisible());
        QCOMPARE(toggle->property("text").toString(), QStringLiteral("Ver más"));
        // A short message has nothing more to show.
        QCOMPARE(textOf(scene, "message_2_text"), QStringLiteral("Gracias, ahí estaremos."));
        QVERIFY(!scene.item("message_2_text_toggle")->isVisible());
        test::screenshot(window,
                         QStringLiteral("long-message-%1.png").arg(QTest::currentDataTag()));

        // "Ver más": the whole text, from its start to its end, in the bubble; "Ver menos".
        test::walkExpandedText(
            window, scene.item("message_1_text"), toggle, pieces, text,
            QStringLiteral("long-message-%1-end.png").arg(QTest::currentDataTag()));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(textOf(scene, "message_1_text"), body);
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.firstWarning()));
        scene.destroyRoot();
    }
};

QTEST_MAIN(LongMessageQmlTest)
#include "tst_long_message_qml.moc"
