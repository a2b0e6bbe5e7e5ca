// Texts from the backend or from a person are shown as they were written: HTML in a login
// message, a post, a sender's name, a conversation preview or a message is neither laid out nor
// followed, and the QML engine itself reaches no address. A stub server plays a tracker that
// counts every request for the picture the texts point at.

#include <QEventLoop>
#include <QFontMetricsF>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "AppDriver.h"
#include "SettledAnswers.h"
#include "StubHttpServer.h"
#include "messaging/ConversationMessagesPanel.h"
#include "messaging/ExternalMessagePrefab.h"
#include "messaging/MessagesManager.h"
#include "messaging/PreviewMessage.h"
#include "runtime/Scene.h"
#include "session/LoginManager.h"
#include "ui/AlertPanel.h"
#include "wall/PostObject.h"

using namespace jardin;

class TestE2EPlainText : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void theLoginMessageShowsItsTags();
    void postTitleTextAndSenderShowTheirTags();
    void conversationPreviewAndMessagesShowTheirTags();
    void theQmlEngineReachesNoAddress();

  private:
    // The shown texts that read `raw`; each shows the tags as characters, not as markup.
    QList<QQuickItem*> shownAsTyped(const QString& raw) const;
    // Bold text and a picture of the tracker, different for each place it is shown in.
    QString html(const QString& place) const {
        return QStringLiteral("<b>%1</b><img src=\"%2/%1.png\">").arg(place, tracker_.baseUrl());
    }
    // Requests the tracker received besides the probe this sends after the frames were drawn.
    int trackerRequestsAfterDrawing();

    test::AppDriver app_;
    test::StubHttpServer tracker_;
};

void TestE2EPlainText::initTestCase() {
    QVERIFY(tracker_.listen());
    tracker_.setReply(test::StubHttpServer::Reply(200, "GIF89a", "image/gif"));
    app_.start("JardinE2EPlainText", "e2e_plain_text");
    QVERIFY(app_.started());
}

void TestE2EPlainText::cleanupTestCase() {
    app_.stop();
}

QList<QQuickItem*> TestE2EPlainText::shownAsTyped(const QString& raw) const {
    QList<QQuickItem*> all, found;
    app_.collectVisible(app_.window()->contentItem(), QString(), all);
    for (QQuickItem* item : all) {
        if (!item->inherits("QQuickText") || item->property("text").toString() != raw)
            continue;
        // Laid out as markup the text would be as wide as its bold word and a picture.
        const QFontMetricsF metrics(item->property("font").value<QFont>());
        if (item->implicitWidth() >= metrics.horizontalAdvance(raw) * 0.9)
            found << item;
    }
    return found;
}

int TestE2EPlainText::trackerRequestsAfterDrawing() {
    app_.grab();
    // The probe goes out after every request the drawing made, and its answer comes back after
    // theirs reached the tracker.
    QNetworkAccessManager probe;
    std::unique_ptr<QNetworkReply> reply(
        probe.get(QNetworkRequest(QUrl(tracker_.baseUrl() + "/probe"))));
    if (!app_.platform().waitFor([&] { return reply->isFinished(); }))
        return -1;
    return static_cast<int>(std::count_if(tracker_.requests.cbegin(), tracker_.requests.cend(),
                                          [](const auto& r) { return r.target != "/probe"; }));
}

void TestE2EPlainText::theLoginMessageShowsItsTags() {
    const QString text = html("aviso");
    QVERIFY(app_.waitShown("loginPanel"));
    auto* login = Scene::find<LoginManager>();
    QVERIFY(login);
    login->ShowLoginAlert(text);
    QVERIFY(app_.platform().waitFor([&] { return !shownAsTyped(text).isEmpty(); }));
    QCOMPARE(trackerRequestsAfterDrawing(), 0);
    auto* alert = Scene::find<AlertPanel>();
    QVERIFY(alert);
    alert->HideAlertPanel();
}

void TestE2EPlainText::postTitleTextAndSenderShowTheirTags() {
    const QString text = html("muro");
    app_.signIn("familia.gomez@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("wallPanel"));
    QVERIFY(app_.waitShown("postCard"));
    const QList<PostObject*> posts = Scene::findAll<PostObject>();
    QVERIFY(!posts.isEmpty());
    for (PostObject* post : posts) {
        PostData data = post->postData();
        data.title = data.description = data.senderName = text;
        data.senderSurname.clear();
        post->InitPostElement(data);
    }
    // Title, text and sender each read the raw text with its tags.
    QVERIFY(app_.platform().waitFor([&] { return shownAsTyped(text).size() >= 2; }));
    QCOMPARE(trackerRequestsAfterDrawing(), 0);
}

void TestE2EPlainText::conversationPreviewAndMessagesShowTheirTags() {
    QString text = html("conversaciones");
    app_.click("tab_messages");
    QVERIFY(app_.waitShown("firstConversation"));
    QVERIFY(app_.waitHidden("conversationsLoading"));
    const QList<PreviewMessage*> previews = Scene::findAll<PreviewMessage>();
    QVERIFY(!previews.isEmpty());
    for (PreviewMessage* preview : previews)
        preview->messagePreviewTMP()->setText(text);
    QVERIFY(app_.platform().waitFor([&] { return !shownAsTyped(text).isEmpty(); }));
    QCOMPARE(trackerRequestsAfterDrawing(), 0);

    app_.click("firstConversation");
    QVERIFY(app_.waitShown("conversationThread"));
    auto* thread = Scene::find<ConversationMessagesPanel>();
    QVERIFY(thread);
    QVERIFY(app_.platform().waitFor([&] { return thread->instantiatedMessages().size() == 6; }));
    QVERIFY(app_.platform().waitFor(
        [&] { return app_.messageBubble("¿Nos confirman si vienen los dos?"); }));
    // The senders' names as the backend gave them.
    const QString sender = html("remitente");
    int externals = 0;
    for (MessagePrefab* message : thread->instantiatedMessages())
        if (auto* external = qobject_cast<ExternalMessagePrefab*>(message); external && ++externals)
            external->senderNameTMP()->setText(sender);
    QVERIFY(externals > 0);
    QVERIFY(app_.platform().waitFor([&] { return !shownAsTyped(sender).isEmpty(); }));
    // A message the family types goes to the backend and comes back as it was written.
    text = html("mensaje");
    const int answered = app_.server().answeredCount();
    app_.grab();  // the composer is laid out before the tap
    app_.type("messageInput", text);
    app_.click("sendButton");
    QVERIFY(app_.platform().waitFor([&] { return app_.messageBubble(text); }));
    QVERIFY(test::settledAnswers(app_.platform(), app_.server(), answered + 1) > 0);
    QVERIFY(app_.platform().waitFor([&] { return !shownAsTyped(text).isEmpty(); }));
    QCOMPARE(trackerRequestsAfterDrawing(), 0);
}

void TestE2EPlainText::theQmlEngineReachesNoAddress() {
    QQmlEngine* engine = qmlEngine(app_.window());
    QVERIFY(engine);
    QQmlComponent component(engine);
    component.setData(QStringLiteral("import QtQuick\nImage { source: \"%1/imagen.png\" }")
                          .arg(tracker_.baseUrl())
                          .toUtf8(),
                      QUrl("qrc:/probe.qml"));
    std::unique_ptr<QObject> image(component.create());
    QVERIFY2(image, qPrintable(component.errorString()));
    QVERIFY(app_.platform().waitFor([&] { return image->property("status").toInt() == 3; }));
    QCOMPARE(trackerRequestsAfterDrawing(), 0);
}

QTEST_MAIN(TestE2EPlainText)
#include "tst_e2e_plain_text.moc"
