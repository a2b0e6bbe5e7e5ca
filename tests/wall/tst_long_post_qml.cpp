// Posts far longer than a person writes, from a backend that stores them: the card shows their
// start with "Ver más", the whole text in pieces once pressed, and no frame takes long.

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
#include "runtime/PictureStore.h"
#include "runtime/QmlModule.h"
#include "services/SessionToken.h"
#include "ui/TextClip.h"
#include "wall/PostManager.h"

JARDIN_IMPORT_QML_MODULE(Jardin_Runtime)
JARDIN_IMPORT_QML_MODULE(Jardin_Ui)
JARDIN_IMPORT_QML_MODULE(Jardin_Session)
JARDIN_IMPORT_QML_MODULE(Jardin_Wall)

using namespace jardin;

namespace {

constexpr qsizetype kLength = 10'000'000;
constexpr qsizetype kNameLength = 100'000;

const char* kScene = R"(
import QtQuick
import Jardin.Wall

Item {
    width: 360
    height: 640
    WallPanel { objectName: "wallPanel"; anchors.fill: parent }
}
)";

QByteArray postsAnswer(const QString& description, const QString& senderName) {
    const QJsonArray posts{QJsonObject{{"id", 1},
                                       {"title", "Publicación larga"},
                                       {"description", description},
                                       {"date", "2024-03-04T16:30:00"},
                                       {"senderName", senderName},
                                       {"senderSurname", ""}},
                           QJsonObject{{"id", 2},
                                       {"title", "Aviso"},
                                       {"description", "Mañana no hay clases."},
                                       {"date", "2024-03-03T16:30:00"},
                                       {"senderName", "Ana"},
                                       {"senderSurname", "Fernández"}}};
    const QJsonObject operation{{"dataType", "PostDataServiceResponse"},
                                {"errors", QJsonArray()},
                                {"data", QJsonObject{{"posts", posts}}}};
    return QJsonDocument(QJsonObject{{"operations", QJsonArray{operation}}})
        .toJson(QJsonDocument::Compact);
}

// The items named `name` in the card of post `id`.
QQuickItem* inCard(const test::QmlScene& scene, int id, const QString& name) {
    QList<QQuickItem*> cards;
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* parent) {
        for (QQuickItem* child : parent->childItems()) {
            if (child->objectName() == QLatin1String("postCard"))
                cards << child;
            collect(child);
        }
    };
    collect(scene.rootItem());
    for (QQuickItem* card : cards) {
        auto* post = card->property("post").value<PostObject*>();
        if (post && post->postData().id == id)
            return test::QmlScene::findItem(card, name);
    }
    return nullptr;
}

}  // namespace

class LongPostQmlTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }
    void cleanup() {
        test::ServicesTestConfig::reset();
        SessionToken::clear();
    }

    void aLongPostShowsItsStartAndTheWholeTextOnDemand_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sender");
        QTest::newRow("words") << test::longWords(kLength)
                               << test::longWords(498) + QStringLiteral("…")
                               << QStringLiteral(
                                      "Hoy los niños jugaron en el patio del jardín Hoy los niños "
                                      "jugaron en el patio…");
        QTest::newRow("no spaces")
            << test::longUnbroken(kLength) << test::longUnbroken(500) + QStringLiteral("…")
            << test::longUnbroken(80) + QStringLiteral("…");
    }
    void aLongPostShowsItsStartAndTheWholeTextOnDemand() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, sender);
        test::TestPlatform platform;
        test::StubHttpServer stub;
        QVERIFY(stub.listen());
        stub.setReply(200, postsAnswer(text, text.left(kNameLength)));
        test::ServicesTestConfig::pointAt(stub.baseUrl());
        SessionToken::set(QStringLiteral("token-de-prueba"));

        test::QmlScene scene;
        scene.engine().addImageProvider("pictures", PictureStore::createProvider());
        QVERIFY2(scene.load(kScene, QUrl("qrc:/test/LongPost.qml")),
                 qPrintable(scene.errorString()));
        auto* wall = scene.rootItem()->findChild<PostManager*>();
        QVERIFY(wall);
        wall->SetPanelStatus(true);
        QVERIFY(platform.waitFor([&] {
            return wall->postCards().size() == 2 ||
                   wall->loadState()->status() == LoadState::Status::Failed;
        }));
        QCOMPARE(wall->postCards().size(), 2);

        // The first frame lays out the start alone.
        QQuickWindow window;
        double ms = test::firstFrameMs(scene, window);
        QVERIFY2(ms < test::kLongTextFrameBoundMs, qPrintable(QString::number(ms)));
        QQuickItem* body = inCard(scene, 1, "postText");
        QQuickItem* toggle = inCard(scene, 1, "postText_toggle");
        QQuickItem* pieces = inCard(scene, 1, "postText_pieces");
        QVERIFY(body && toggle && pieces);
        QVERIFY(body->isVisible() && !pieces->isVisible());
        QCOMPARE(body->property("text").toString(), shown);
        QVERIFY(toggle->isVisible());
        QCOMPARE(toggle->property("text").toString(), QStringLiteral("Ver más"));
        QCOMPARE(inCard(scene, 1, "postSender")->property("text").toString(), sender);
        // A short post has nothing more to show.
        QCOMPARE(inCard(scene, 2, "postText")->property("text").toString(),
                 QStringLiteral("Mañana no hay clases."));
        QVERIFY(!inCard(scene, 2, "postText_toggle")->isVisible());
        test::screenshot(window, QStringLiteral("long-post-%1.png").arg(QTest::currentDataTag()));

        // "Ver más": the whole text, from its start to its end, a screenful at a time; "Ver
        // menos": back to the start.
        test::walkExpandedText(window, body, toggle, pieces, text,
                               QStringLiteral("long-post-%1-end.png").arg(QTest::currentDataTag()));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.firstWarning()));
        scene.destroyRoot();
    }
};

QTEST_MAIN(LongPostQmlTest)
#include "tst_long_post_qml.moc"
