// Messaging in the real family scene, offscreen against the demo backend: the demo family opens
// "Mensajes", opens its latest conversation, sends a text and a picture picked through the
// picker, sees both after the next refresh, opens the picture in the viewer and deletes an own
// message; a send the server fails keeps the text and the picture. Each step is a screenshot.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "AppDriver.h"
#include "ScriptedFilePicker.h"
#include "SettledAnswers.h"
#include "messaging/ConversationMessagesPanel.h"
#include "runtime/Scene.h"

using namespace jardin;

// Follows one conversation through a single session, with each test building on the thread as the
// last one left it. The six messages found on opening become eight after two sends, the newer of
// these supplies the picture for the viewer, and the older one is the message deleted. The last
// test makes the server refuse a send, then repeats it with what the composer kept. Time is moved
// by hand, so the periodic refresh happens only when a test asks for it.
class TestE2EMessaging : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void conversationListShowsTheFamilysConversations();
    void threadOpensAsAChat();
    void textAndPictureAreSentAndStayAfterTheRefresh();
    void attachedPictureOpensInTheViewer();
    void ownMessageIsDeletedAfterConfirming();
    void failedSendKeepsTextAndPicture();

  private:
    // The bubble whose text is `text`, or null.
    QList<MessagePrefab*> messages() const {
        // Gives an empty list while there is no thread panel, so the size can be polled before one
        // is found.
        return thread() ? thread()->instantiatedMessages() : QList<MessagePrefab*>();
    }
    ConversationMessagesPanel* thread() const { return Scene::find<ConversationMessagesPanel>(); }
    void pickPicture();
    void refresh();

    test::AppDriver app_;
    test::ScriptedFilePicker* picker_ = nullptr;
    QTemporaryDir files_;
    QString picture_;
};

void TestE2EMessaging::initTestCase() {
    app_.start("JardinE2EMessaging", "e2e_messaging");
    QVERIFY(app_.started());
    picker_ = test::ScriptedFilePicker::install();
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(250, 200, 60));
    // Paints a checkerboard of 40-pixel squares. Even rows start at x = 0 and odd ones at x = 40,
    // in steps of 80; the last square of an odd row starts at 600 and ends at 639, just inside the
    // image, so setPixel never leaves it.
    for (int y = 0; y < 480; y += 40)
        for (int x = (y / 40 % 2) * 40; x < 640; x += 80)
            for (int dy = 0; dy < 40; ++dy)
                for (int dx = 0; dx < 40; ++dx)
                    image.setPixel(x + dx, y + dy, qRgb(46, 125, 91));
    picture_ = files_.filePath("IMG_0001.jpg");
    QVERIFY(image.save(picture_, "JPEG"));
}

void TestE2EMessaging::cleanupTestCase() {
    app_.stop();
}

// Attaches the picture but does not send it. The path is queued before the taps because the picker
// is asked for a file as soon as the media choice is made, and the wait for the pop-up to go keeps
// it out of the way of the next tap.
void TestE2EMessaging::pickPicture() {
    picker_->queue(picture_);
    app_.click("attachButton");
    QVERIFY(app_.waitShown("chooseMedia"));
    app_.click("chooseMedia");
    QVERIFY(app_.waitShown("attachedFile_0"));
    QVERIFY(app_.waitHidden("fileTypePopUp"));
}

void TestE2EMessaging::refresh() {
    const int answered = app_.server().answeredCount();
    const int before = static_cast<int>(app_.server().receivedRequests().size());
    app_.platform().clock().advance(3000);
    QVERIFY(app_.platform().waitFor([&] {
        const auto requests = app_.server().receivedRequests();
        for (std::size_t i = before; i < requests.size(); ++i)
            if (requests[i].operation == "openConversation")
                return true;
        return false;
    }));
    // Its answer has been handled.
    QVERIFY(test::settledAnswers(app_.platform(), app_.server(), answered + 1) > 0);
}

void TestE2EMessaging::conversationListShowsTheFamilysConversations() {
    QVERIFY(app_.waitShown("loginPanel"));
    app_.signIn("familia.gomez@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("wallPanel"));
    QVERIFY(app_.waitShown("familyTabs"));
    app_.grab();  // the bars are laid out before the tap
    app_.click("tab_messages");
    QVERIFY(app_.waitShown("conversationList"));
    QCOMPARE(app_.shown("panelTitle")->property("text").toString(), QString("Mensajes"));
    // Titled with the course of the family's first child once the full profile answers.
    QVERIFY(app_.waitShown("messagesCourseTitle"));
    QCOMPARE(app_.shown("messagesCourseTitle")->property("text").toString(),
             QString("Mensajes Sala Amarilla"));
    QVERIFY(app_.waitShown("firstConversation"));
    QVERIFY(app_.waitHidden("conversationsLoading"));
    // Checked before the thread is opened, while the conversation is still unread.
    QVERIFY(app_.shown("firstConversation")->property("unread").toBool());
    QVERIFY(app_.platform().waitFor([&] {
        QList<QQuickItem*> rows;
        test::AppDriver::collectVisible(app_.window()->contentItem(), "conversationRow_", rows);
        return rows.size() == 2;
    }));
    app_.screenshot("messages_list.png");
}

void TestE2EMessaging::threadOpensAsAChat() {
    app_.click("firstConversation");
    QVERIFY(app_.waitShown("conversationThread"));
    // The starting count for the later tests: each successful send must add exactly one.
    QVERIFY(app_.platform().waitFor([&] { return messages().size() == 6; }));
    // The newest message sits at the bottom, right above the composer.
    QVERIFY(app_.platform().waitFor(
        [&] { return app_.messageBubble("¿Nos confirman si vienen los dos?"); }));
    app_.screenshot("thread_open.png");
    QQuickItem* newest = app_.messageBubble("¿Nos confirman si vienen los dos?");
    QQuickItem* composer = app_.shown("messageComposer");
    // Both edges are turned into scene coordinates, as the two items have different parents. The
    // gap must be above 0 and below 80: with the composer at 700, a bubble ending at 650 passes
    // and one ending at 620 does not.
    const qreal newestBottom = newest->mapToScene(QPointF(0, newest->height())).y();
    const qreal composerTop = composer->mapToScene(QPointF(0, 0)).y();
    QVERIFY2(newestBottom < composerTop && composerTop - newestBottom < 80,
             qPrintable(QStringLiteral("%1 %2").arg(newestBottom).arg(composerTop)));
}

void TestE2EMessaging::textAndPictureAreSentAndStayAfterTheRefresh() {
    app_.type("messageInput", "Sí, vamos los dos.");
    app_.click("sendButton");
    QVERIFY(app_.platform().waitFor([&] { return app_.messageBubble("Sí, vamos los dos."); }));
    // A successful send empties the field; the last test checks the opposite for a failed one.
    QCOMPARE(app_.shown("messageInput")->property("text").toString(), QString());

    pickPicture();
    app_.screenshot("composer_with_picture.png");
    app_.type("messageInput", "Les mando el dibujo de Sofía");
    app_.click("sendButton");
    QVERIFY(app_.platform().waitFor(
        [&] { return app_.messageBubble("Les mando el dibujo de Sofía"); }));
    QVERIFY(app_.waitHidden("attachedFile_0"));

    refresh();
    QVERIFY(app_.messageBubble("Sí, vamos los dos."));
    QVERIFY(app_.messageBubble("Les mando el dibujo de Sofía"));
    // The six from the start plus the two just sent. A ninth would mean that the refresh had added
    // a sent message again instead of matching it.
    QCOMPARE(messages().size(), 8);
    app_.screenshot("thread_sent.png");
}

void TestE2EMessaging::attachedPictureOpensInTheViewer() {
    // The panel's list has the newest message first, so this is the one just sent with the
    // picture. With id 17 its attachment is named message_17_file.
    const QString name = QStringLiteral("message_%1_file").arg(messages().first()->GetID());
    QVERIFY(app_.waitShown(name));
    app_.click(name);
    QVERIFY(app_.waitShown("multimediaViewer"));
    // The viewer opens before the picture has loaded. Status 1 is Ready for a QML Image, and the
    // screenshot must not be taken earlier.
    QVERIFY(app_.platform().waitFor([&] {
        auto* picture = app_.shown("viewerPicture");
        return picture && picture->property("status").toInt() == 1;
    }));
    const QImage shot = app_.screenshot("viewer_picture.png");
    // The checkered picture is on screen: its green shows in the middle.
    const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    QVERIFY(centre.green() > 100);
    app_.click("closeViewerButton");
    QVERIFY(app_.waitHidden("closeViewerButton"));
}

void TestE2EMessaging::ownMessageIsDeletedAfterConfirming() {
    QQuickItem* sent = app_.messageBubble("Sí, vamos los dos.");
    QVERIFY(sent);
    // Cuts the ending off the name, so message_17_text gives message_17, from which the delete
    // button's name is made. The name is needed afterwards too, since the deletion changes the
    // text by which the bubble was found.
    const QString bubble = sent->objectName().chopped(int(qstrlen("_text")));
    app_.click(bubble + "_delete");
    QVERIFY(app_.waitShown("deleteMessagePanel"));
    app_.screenshot("delete_confirmation.png");
    app_.click("confirmDeleteMessage");
    QVERIFY(app_.waitHidden("deleteMessagePanel"));
    // A deleted message keeps its place in the thread: its text is replaced and its delete button
    // goes away.
    QVERIFY(app_.platform().waitFor([&] {
        return app_.shown(bubble + "_text")->property("text").toString() == "Mensaje Eliminado";
    }));
    QVERIFY(!app_.shown(bubble + "_delete"));
    app_.screenshot("message_deleted.png");
}

void TestE2EMessaging::failedSendKeepsTextAndPicture() {
    // Only the send is made to fail, with a 503, and it keeps failing until clearHooks() is
    // called.
    app_.server().setFailure("sendMessage", 503);
    pickPicture();
    app_.type("messageInput", "¿Y la colación?");
    app_.click("sendButton");
    QVERIFY(app_.waitShown("alertPanel"));
    QCOMPARE(app_.shown("alertPanelText")->property("text").toString(),
             QString("No se pudo enviar el mensaje. Inténtalo de nuevo."));
    QCOMPARE(app_.shown("messageInput")->property("text").toString(), QString("¿Y la colación?"));
    QVERIFY(app_.shown("attachedFile_0"));
    app_.screenshot("send_failed.png");

    // From here the server accepts sends again. Nothing is typed or picked a second time, so the
    // next tap shows that what was kept can really be sent.
    app_.server().clearHooks();
    app_.click("alertPanelClose");  // it lies over the composer
    QVERIFY(app_.waitHidden("alertPanel"));
    app_.screenshot("send_failed_text_and_picture_kept.png");
    app_.click("sendButton");
    QVERIFY(app_.platform().waitFor([&] { return app_.messageBubble("¿Y la colación?"); }));
    // The attachment leaves the composer only now, after the send that succeeded.
    QVERIFY(app_.waitHidden("attachedFile_0"));
}

QTEST_MAIN(TestE2EMessaging)
#include "tst_e2e_messaging.moc"
