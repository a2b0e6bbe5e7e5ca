// The staff history as a teacher uses it: the posts and events they sent, an entry's details
// with its receivers and preview, and deleting a post and an event after confirming (the
// feedback, then the list built again in place without the deleted item, the history still shown
// and the forms' drafts kept), the red
// dot of unread conversations, and the conversations: the two lists, a conversation's details
// and receiving users, the thread a user opens and a message with a picture sent from it, which
// leaves the file picked in the conversation form where it was.

#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

#include "AppDriver.h"
#include "ScriptedFilePicker.h"
#include "management/TechaerMessageManager.h"
#include "messaging/ConversationMessagesPanel.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"

using namespace jardin;

class TestE2EManagement : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void postHistoryDetailsAndDeletion();
    void eventHistoryDetailsAndDeletion();
    void conversationHistoryDetailsAndThread();
    void messageWithAPictureFromTheStaffThread();

  private:
    // The shown entries' titles of one history list.
    QStringList titles(const QString& history);
    // Taps the entry with that title; false when it is not listed.
    bool tapEntry(const QString& history, const QString& title);
    // Confirms the deletion, sees the feedback and waits for it to go, in the same staff scene.
    void deleteInPlace(const QString& history, const QString& screenshotPrefix);
    void openHistory(const QString& tab);

    // The bubble whose text is `text`, or null.
    QString shownText(const QString& name) const {
        // An item that is not shown gives an empty string, so this can be polled while a panel is
        // still opening: the empty text just fails the comparison and the wait goes on.
        QQuickItem* item = app_.shown(name);
        return item ? item->property("text").toString() : QString();
    }
    // Looked up on each call and not kept, because a deletion reloads the scene and a stored
    // pointer would belong to the old one.
    ConversationMessagesPanel* thread() const { return Scene::find<ConversationMessagesPanel>(); }

    test::AppDriver app_;
    // Must be given a path with queue() before the tap that asks for a file.
    test::ScriptedFilePicker* picker_ = nullptr;
    // Holds the picture and the PDF for the whole run and removes them when the test object is
    // destroyed.
    QTemporaryDir files_;
    QString picture_;
    QString pdf_;
    // The receiving users' conversations of "Salida al museo", in the order shown.
    QList<int> museumUsers_;
};

void TestE2EManagement::initTestCase() {
    app_.start("JardinE2EManagement", "e2e_management");
    QVERIFY(app_.started());
    app_.signIn("maestra.ana@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("teacherTopBar"));
    // The teacher has an unread conversation: the staff check on entering the scene marks it.
    QVERIFY(app_.waitShown("staffTab_historyAlert"));
    picker_ = test::ScriptedFilePicker::install();
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(46, 125, 91));
    picture_ = files_.filePath("IMG_0002.jpg");
    QVERIFY(image.save(picture_, "JPEG"));
    pdf_ = files_.filePath("autorizacion.pdf");
    // Closed, and so flushed to disk, when this function ends, which is before a test picks it.
    QFile pdf(pdf_);
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");
}

void TestE2EManagement::cleanupTestCase() {
    app_.stop();
}

// Reads the titles from the items on screen, in the order they are collected. Each takes two
// steps: the entry's `object`, then that object's `elementTitle`, whose text is the title.
QStringList TestE2EManagement::titles(const QString& history) {
    QList<QQuickItem*> entries;
    test::AppDriver::collectVisible(app_.window()->contentItem(), history + "Entry", entries);
    QStringList out;
    // The name prefix also fits items that are no entries, such as messageHistoryEntry2Unread;
    // whatever has no `object` is skipped, so positions in the result count entries only.
    for (QQuickItem* entry : entries)
        if (auto* object = entry->property("object").value<QObject*>())
            out << object->property("elementTitle").value<QObject*>()->property("text").toString();
    return out;
}

bool TestE2EManagement::tapEntry(const QString& history, const QString& title) {
    // The position in titles() serves as the number in the item's name: a title found third has
    // index 2 and taps postHistoryEntry2. With equal titles the first one is taken.
    const int index = titles(history).indexOf(title);
    if (index < 0)
        return false;
    app_.click(history + "Entry" + QString::number(index));
    return true;
}

void TestE2EManagement::openHistory(const QString& tab) {
    app_.click("staffTab_history");
    QVERIFY(app_.waitShown("historyTabs"));
    app_.click(tab);
}

void TestE2EManagement::deleteInPlace(const QString& history, const QString& prefix) {
    app_.click(history + "DeleteButton");
    QVERIFY(app_.waitShown(history + "ConfirmPanel"));
    app_.screenshot(prefix + "_confirm.png");
    QPointer<QObject> scene = app_.shown("createPostScene");
    app_.click(history + "ConfirmDelete");
    QVERIFY(app_.waitShown(history + "DeletedFeedback"));
    app_.screenshot(prefix + "_deleted.png");
    app_.platform().clock().advance(1999);
    app_.platform().tick(3);
    QVERIFY(app_.shown(history + "DeletedFeedback"));
    app_.platform().clock().advance(1);
    QVERIFY(app_.waitHidden(history + "DeletedFeedback"));
    QVERIFY(app_.waitHidden(history + "Details"));
    QVERIFY(!scene.isNull());
    QCOMPARE(app_.shown("teacherTitle")->property("text").toString(), QString("Historial"));
}

void TestE2EManagement::postHistoryDetailsAndDeletion() {
    // A draft in the post form, which the deletion leaves where it is.
    QVERIFY(app_.waitShown("postTitleInput"));
    app_.type("postTitleInput", "Borrador del viernes");
    openHistory("historyTab_posts");
    QVERIFY(app_.waitShown("postHistoryEntry0"));
    const QString title = "Hoy en la Sala Verde";
    QVERIFY2(titles("postHistory").contains(title), qPrintable(titles("postHistory").join('|')));
    QVERIFY(!titles("postHistory").contains("Acto de bienvenida"));  // the director's
    app_.screenshot("post_history.png");

    // Details that cannot be fetched say so, show nothing to delete, and come with a retry.
    app_.server().setFailure("getSinglePostData", 500);
    QVERIFY(tapEntry("postHistory", title));
    QVERIFY(app_.waitShown("postHistoryDetails"));
    QVERIFY(app_.waitShown("postHistoryDetailsFailed"));
    QVERIFY(!app_.shown("postHistoryDeleteButton")->isEnabled());
    app_.screenshot("post_details_failed.png");
    app_.server().clearHooks();
    app_.click("postHistoryRetryDetails");
    QVERIFY(app_.waitHidden("postHistoryDetailsFailed"));
    QVERIFY(app_.platform().waitFor([&] {
        QQuickItem* text = app_.shown("postHistoryDetailsText");
        return text && text->property("text").toString().startsWith("Título: " + title);
    }));
    QCOMPARE(app_.shown("postHistoryReceivers")->property("text").toString(),
             QString("Sala Verde"));
    QVERIFY(app_.waitShown("postCard"));
    app_.screenshot("post_details.png");

    deleteInPlace("postHistory", "post");
    QVERIFY(app_.waitShown("postHistoryEntry0"));
    QVERIFY(app_.platform().waitFor([&] { return !titles("postHistory").contains(title); }));
    app_.screenshot("post_history_after_delete.png");
    app_.click("staffTab_post");
    QVERIFY(app_.waitShown("postTitleInput"));
    QCOMPARE(app_.shown("postTitleInput")->property("text").toString(),
             QString("Borrador del viernes"));
}

void TestE2EManagement::eventHistoryDetailsAndDeletion() {
    openHistory("historyTab_events");
    QVERIFY(app_.waitShown("eventHistoryEntry0"));
    const QString title = "Taller de cocina";
    QVERIFY(titles("eventHistory").contains(title));
    app_.screenshot("event_history.png");

    QVERIFY(tapEntry("eventHistory", title));
    QVERIFY(app_.waitShown("eventHistoryDetails"));
    QVERIFY(app_.platform().waitFor([&] {
        QQuickItem* text = app_.shown("eventHistoryDetailsText");
        return text && text->property("text").toString().startsWith("Título: Taller de cocina");
    }));
    QVERIFY(app_.waitShown("calendarEventRow"));
    app_.screenshot("event_details.png");

    deleteInPlace("eventHistory", "event");
    QVERIFY(app_.waitShown("eventHistoryEntry0"));
    QVERIFY(app_.platform().waitFor([&] { return !titles("eventHistory").contains(title); }));
    app_.screenshot("event_history_after_delete.png");
}

void TestE2EManagement::conversationHistoryDetailsAndThread() {
    openHistory("historyTab_conversations");
    QVERIFY(app_.waitShown("messageHistoryEntry0"));
    // The first entry alone is not enough: the positions taken from this list are used in item
    // names below, so all four must be there first.
    QVERIFY(app_.platform().waitFor([&] { return titles("messageHistory").size() == 4; }));
    const QStringList sent = titles("messageHistory");
    QVERIFY2(sent.contains("Salida al museo"), qPrintable(sent.join('|')));
    QVERIFY(sent.contains("Retiro anticipado"));
    // The mark's name is built from the entry's position: at index 2 it is
    // messageHistoryEntry2Unread.
    QVERIFY(app_.waitShown("messageHistoryEntry" +
                           QString::number(sent.indexOf("Retiro anticipado")) + "Unread"));
    app_.screenshot("message_history.png");

    app_.click("messageHistoryList_families");
    QVERIFY(app_.waitShown("familyHistoryEntry0"));
    QStringList families = titles("familyHistory");
    // Sorted so that the comparison does not depend on the order in which the list shows the
    // families.
    families.sort();
    QCOMPARE(families, QStringList({"Andrea Rojas", "Carolina Gómez"}));
    app_.screenshot("message_history_families.png");
    // With the families' list shown, a family's conversation opens its thread at once.
    QVERIFY(tapEntry("familyHistory", "Andrea Rojas"));
    QVERIFY(app_.waitShown("staffConversationThread"));
    QVERIFY(app_.platform().waitFor([&] {
        return app_.messageBubble(
            "Hola, soy Ana, la maestra de Emilia. Por aquí pueden escribirme.");
    }));
    app_.screenshot("message_family_thread.png");
    // Closing the thread uncovers the details of the same conversation, which are checked next.
    app_.click("closeConversation");
    QVERIFY(app_.waitHidden("staffConversationThread"));
    QVERIFY(app_.platform().waitFor([&] {
        return shownText("messageHistoryDetailsText").endsWith("Cantidad de usuarios : 1");
    }));
    // Its user went through the list's template: no user element was made.
    QVERIFY(!app_.shown("messageHistoryUser0"));
    app_.click("messageHistoryCloseDetails");
    QVERIFY(app_.waitHidden("messageHistoryDetails"));
    // Back to the sent list, because the entries tapped by title from here on are looked up under
    // messageHistory and not familyHistory.
    app_.click("messageHistoryList_sent");
    QVERIFY(app_.waitShown("messageHistoryEntry0"));

    // A conversation opens on its first receiving user's thread; back shows its details.
    QVERIFY(tapEntry("messageHistory", "Salida al museo"));
    QVERIFY(app_.waitShown("staffConversationThread"));
    QVERIFY(app_.platform().waitFor([&] {
        return app_.messageBubble(
            "El martes visitamos el museo de historia natural. Por favor envíen "
            "la autorización firmada.");
    }));
    app_.screenshot("message_thread_first_user.png");
    app_.click("closeConversation");
    QVERIFY(app_.waitHidden("staffConversationThread"));
    QVERIFY(app_.waitShown("messageHistoryDetails"));
    QVERIFY(app_.platform().waitFor([&] {
        return shownText("messageHistoryDetailsText").endsWith("Cantidad de usuarios : 2");
    }));
    QVERIFY(shownText("messageHistoryDetailsText").startsWith("ID de la conversacion: "));
    QCOMPARE(shownText("messageHistoryReceivers"), QString("Sala Amarilla\nSala Verde"));
    QVERIFY(app_.waitShown("messageHistoryUser1"));
    auto* history = Scene::find<TechaerMessageManager>();
    QVERIFY(history);
    // Collected in the order of the user elements, so index 1 here is the conversation behind
    // messageHistoryUser1. Each receiving user has a conversation id of their own, though the
    // history lists them as one entry.
    for (MessageUserReceiverObject* user : history->receiversInstantiated())
        museumUsers_ << user->conversationId();
    QCOMPARE(museumUsers_.size(), 2);
    app_.screenshot("message_details.png");

    // The second family's thread, with its answer.
    app_.click("messageHistoryUser1");
    QVERIFY(app_.waitShown("staffConversationThread"));
    // Compares the id as well as the text, to be sure the panel moved on from the first user's
    // thread that was open before.
    QCOMPARE(thread()->ActiveConversation(), museumUsers_[1]);
    QVERIFY(app_.platform().waitFor(
        [&] { return app_.messageBubble("Autorización firmada, gracias."); }));
    app_.screenshot("message_thread.png");
}

// Begins with the thread that the previous test left open and needs the details behind it. It
// checks that the thread's composer and the conversation form keep separate attachments, though
// both name the first one attachedFile_0.
void TestE2EManagement::messageWithAPictureFromTheStaffThread() {
    // A file waits in the conversation form meanwhile.
    app_.click("closeConversation");
    QVERIFY(app_.waitHidden("staffConversationThread"));
    app_.click("staffTab_conversation");
    QVERIFY(app_.waitShown("conversationAttachButton"));
    picker_->queue(pdf_);
    app_.click("conversationAttachButton");
    QVERIFY(app_.waitShown("chooseDocument"));
    app_.click("chooseDocument");
    QVERIFY(app_.waitShown("attachedFile_0"));
    QVERIFY(app_.waitHidden("conversationFileTypePopUp"));

    // The history comes back with the details still open, so the user can be tapped without
    // choosing the conversation again.
    app_.click("staffTab_history");
    QVERIFY(app_.waitShown("messageHistoryUser1"));
    app_.click("messageHistoryUser1");
    QVERIFY(app_.waitShown("staffConversationThread"));
    QVERIFY(app_.platform().waitFor(
        [&] { return app_.messageBubble("Autorización firmada, gracias."); }));
    picker_->queue(picture_);
    app_.click("attachButton");
    QVERIFY(app_.waitShown("chooseMedia"));
    app_.click("chooseMedia");
    // This is the composer's own attachment: the form has an item of the same name, but its tab is
    // not showing now.
    QVERIFY(app_.waitShown("attachedFile_0"));
    QVERIFY(app_.waitHidden("fileTypePopUp"));
    app_.type("messageInput", "Gracias, ya la recibimos.");
    app_.screenshot("message_thread_composer.png");
    app_.click("sendButton");
    QVERIFY(
        app_.platform().waitFor([&] { return app_.messageBubble("Gracias, ya la recibimos."); }));
    QVERIFY(app_.waitHidden("attachedFile_0"));
    // Kept in one local list, so that the reverse iterators below all belong to the same
    // container.
    const auto sent = app_.server().receivedRequests();
    // Searched from the end to get the latest send, the one made just above, whatever was sent
    // earlier.
    const auto send = std::find_if(sent.rbegin(), sent.rend(), [](const auto& request) {
        return request.operation == "sendMessage";
    });
    QVERIFY(send != sent.rend());
    // The bubble alone would not prove that the picture left the app; the request must carry a
    // File field in a multipart body.
    QVERIFY(std::find(send->fields.begin(), send->fields.end(), "File") != send->fields.end());
    QVERIFY(QString::fromStdString(send->contentType).startsWith("multipart/form-data"));
    // Attachments are named message_<id>_file and the new id is not known here, so the items are
    // collected by prefix and picked by suffix.
    QVERIFY(app_.platform().waitFor([&] {
        QList<QQuickItem*> files;
        test::AppDriver::collectVisible(app_.window()->contentItem(), "message_", files);
        for (QQuickItem* item : files)
            if (item->objectName().endsWith("_file"))
                return true;
        return false;
    }));
    app_.screenshot("message_thread_sent.png");

    // The conversation form still holds its own file.
    app_.click("closeConversation");
    QVERIFY(app_.waitHidden("staffConversationThread"));
    app_.click("staffTab_conversation");
    // Only the form is showing now, so this is the PDF picked at the start; sending from the
    // thread has not cleared it.
    QVERIFY(app_.waitShown("attachedFile_0"));
    app_.screenshot("message_form_keeps_its_file.png");
}

QTEST_MAIN(TestE2EManagement)
#include "tst_e2e_management.moc"
