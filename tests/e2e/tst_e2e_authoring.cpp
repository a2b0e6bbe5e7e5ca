// Authoring in the real scenes, offscreen against the demo backend: the demo teacher chooses the
// families of a course in the receivers sheet, creates a post with two pictures and a video (a
// file still being read is shown as such; an upload failure is told and retried), an event and a
// conversation with a PDF; one of those families signs in and sees all three, then writes a post
// of its own in the family post editor and comes back to the wall signed in. Each form and result
// is a screenshot.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "AppDriver.h"
#include "ScriptedFilePicker.h"
#include "SlowPickedFile.h"

using namespace jardin;

namespace {

// These texts are typed by one test and searched for by a later one. The search compares whole
// strings, so both sides use the same constant.
const QString kPostTitle = QStringLiteral("Paseo al parque");
// The wall card shows a post by its description.
const QString kPostText = QStringLiteral("Fuimos a ver los patos.");
const QString kFamilyPostText = QStringLiteral("Fuimos a la playa.");
const QString kEventText = QStringLiteral("Visita de los bomberos");
const QString kConversationTitle = QStringLiteral("Autorización de salida");
const QString kFamilyPostTitle = QStringLiteral("Nuestro fin de semana");

// Squares are 64 pixels wide: at (70, 10) the sum is 1 + 0, odd, so the pixel takes `a`; at (0, 0)
// it is even and takes `b`. The height of 480 leaves a half square at the bottom.
QImage checkered(QColor a, QColor b) {
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            image.setPixel(x, y, ((x / 64 + y / 64) % 2 ? a : b).rgb());
    return image;
}

// Whether a visible item shows exactly this text.
bool showsText(QQuickItem* root, const QString& text) {
    // A hidden item hides its whole subtree from the search, so text on a panel that is not
    // showing does not count.
    if (!root || !root->isVisible())
        return false;
    // An item without a text property yields an empty string here, so the text searched for must
    // not be empty.
    if (root->property("text").toString() == text)
        return true;
    for (QQuickItem* child : root->childItems())
        if (showsText(child, text))
            return true;
    return false;
}

}  // namespace

// Qt Test runs the slots in the order they are declared, and they share one window and one
// session. The teacher signed in by the first test stays signed in until familySeesAllThree logs
// out, so the order matters and the later tests cannot run alone.
class TestE2EAuthoring : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void teacherChoosesACoursesFamilies();
    void teacherCreatesAPostWithTwoPicturesAndAVideo();
    void uploadFailureIsToldAndRetried();
    void teacherCreatesAnEvent();
    void teacherOpensAConversationWithAPdf();
    void familySeesAllThree();
    void familyPublishesAndComesBackSignedIn();

  private:
    bool waitText(const QString& text) {
        return app_.platform().waitFor(
            [&] { return showsText(app_.window()->contentItem(), text); });
    }
    // The path is queued before the click, so the picker has its answer when the button asks.
    // `entry` must be the next free position: if an entry of that name were already shown, the
    // wait would succeed at once and prove nothing.
    void pickInto(const QString& attachButton, const QString& path, const QString& entry) {
        picker_->queue(path);
        app_.click(attachButton);
        QVERIFY2(app_.waitShown(entry), qPrintable(entry));
    }

    test::AppDriver app_;
    test::ScriptedFilePicker* picker_ = nullptr;
    // The directory and its files are deleted with the test object. They have to last the whole
    // run, as the final test attaches the first picture again.
    QTemporaryDir files_;
    QString pictureA_, pictureB_, video_, pdf_;
};

void TestE2EAuthoring::initTestCase() {
    app_.start("JardinE2EAuthoring", "e2e_authoring");
    QVERIFY(app_.started());
    picker_ = test::ScriptedFilePicker::install();
    pictureA_ = files_.filePath("IMG_0101.jpg");
    pictureB_ = files_.filePath("IMG_0102.jpg");
    QVERIFY(checkered(QColor(250, 200, 60), QColor(46, 125, 91)).save(pictureA_, "JPEG"));
    QVERIFY(checkered(QColor(90, 160, 220), QColor(255, 255, 255)).save(pictureB_, "JPEG"));
    video_ = files_.filePath("paseo.mp4");
    pdf_ = files_.filePath("autorizacion.pdf");
    for (const auto& [path, bytes] :
         {std::pair{video_, QByteArray("....ftypmp42 demo clip")},
          std::pair{pdf_, QByteArray("%PDF-1.4 autorización de salida")}}) {
        // The file object closes at the end of each pass, which flushes the bytes to disk before
        // any test picks the file.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

void TestE2EAuthoring::cleanupTestCase() {
    app_.stop();
}

void TestE2EAuthoring::teacherChoosesACoursesFamilies() {
    QVERIFY(app_.waitShown("loginPanel"));
    app_.signIn("maestra.ana@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("staffTabs"));
    QVERIFY(app_.waitShown("postReceiversButton"));
    // The image is dropped; the call is made for its ticks and its pause, which let the new scene
    // settle before the click.
    app_.grab();
    app_.click("postReceiversButton");
    QVERIFY(app_.waitShown("receiversSheetPage"));
    QVERIFY(app_.waitShown("filterToggle_0"));  // Sala Amarilla
    app_.click("filterToggle_0");
    // The toggle is set before the refresh, and the available families are awaited before they are
    // all selected, so the selection has entries to act on.
    app_.click("refreshReceiversButton");
    QVERIFY(app_.waitShown("availableReceiver_1"));
    app_.click("selectAllReceiversButton");
    QVERIFY(app_.waitShown("selectedReceiver_1"));
    app_.screenshot("authoring_receivers_sheet.png");
    app_.click("receiversDoneButton");
    QVERIFY(app_.waitHidden("receiversSheetPage"));
    // Both families of the course and the namesake family.
    QVERIFY(waitText("3 destinatarios elegidos"));
}

void TestE2EAuthoring::teacherCreatesAPostWithTwoPicturesAndAVideo() {
    app_.type("postTitleInput", kPostTitle);
    app_.type("postDescriptionInput", kPostText);
    pickInto("postAttachButton", pictureA_, "attachedFile_0");
    pickInto("postAttachButton", pictureB_, "attachedFile_1");
    {
        // A video that takes a while to read: the form says so, and the file comes after it.
        test::SlowPickedFile slow(files_.filePath("paseo_largo.mp4"), QByteArray(1 << 20, 'v'),
                                  std::chrono::milliseconds(600));
        QVERIFY(slow.ready());
        picker_->queue(slow.path());
        app_.click("postAttachButton");
        QVERIFY(app_.waitShown("postAttachButtonReading"));
        app_.screenshot("authoring_post_reading.png");
        QVERIFY(app_.waitShown("attachedFile_2"));
        QVERIFY(app_.waitHidden("postAttachButtonReading"));
        app_.click("removeAttachedFile_2");
        QVERIFY(app_.waitHidden("attachedFile_2"));
    }
    pickInto("postAttachButton", video_, "attachedFile_2");
    app_.screenshot("authoring_post_form.png");
    app_.click("createPostButton");
    QVERIFY(app_.waitShown("postCreatedMessage"));
    app_.screenshot("authoring_post_created.png");
    QCOMPARE(app_.server().receivedRequests().size() > 0, true);
    // The files went with the post: the next one starts without them.
    QVERIFY(app_.waitHidden("attachedFile_0"));
}

void TestE2EAuthoring::uploadFailureIsToldAndRetried() {
    app_.type("postTitleInput", "Fotos del patio");
    pickInto("postAttachButton", pictureA_, "attachedFile_0");
    app_.server().setFailure("addMultimediaToPost", 500);
    app_.click("createPostButton");
    const bool told = app_.waitShown("postRetry");
    if (!told)
        app_.server().clearHooks();
    QVERIFY(told);
    QVERIFY(app_.waitShown("alertPanel"));
    app_.screenshot("authoring_post_upload_failed.png");
    app_.server().clearHooks();
    app_.click("postRetryButton");
    QVERIFY(app_.waitShown("postCreatedMessage"));
    QVERIFY(app_.waitHidden("postRetry"));
}

void TestE2EAuthoring::teacherCreatesAnEvent() {
    app_.click("staffTab_event");
    QVERIFY(app_.waitShown("eventDescriptionInput"));
    app_.type("eventTitleInput", "Bomberos");
    app_.type("eventDescriptionInput", kEventText);
    app_.click("eventDatePickerButton");
    QVERIFY(app_.waitShown("datePickerAccept"));
    QTest::qWait(400);  // the pop-up's entry and the wheels' settling
    app_.screenshot("authoring_event_date_picker.png");
    // The picker opens on today and fills the date field with it.
    app_.click("datePickerAccept");
    QVERIFY(app_.waitHidden("datePickerAccept"));
    // The expected day comes from the app's clock, not the system's, since the two can differ. Day
    // and month carry no leading zero: 5 March 2024 reads "5/3/2024".
    const QDate today = app_.platform().clock().now().date();
    QCOMPARE(app_.shown("eventDateInput")->property("text").toString(),
             QStringLiteral("%1/%2/%3").arg(today.day()).arg(today.month()).arg(today.year()));
    app_.screenshot("authoring_event_form.png");
    app_.click("createEventButton");
    QVERIFY(app_.waitShown("eventCreatedMessage"));
    app_.screenshot("authoring_event_created.png");
}

void TestE2EAuthoring::teacherOpensAConversationWithAPdf() {
    app_.click("staffTab_conversation");
    QVERIFY(app_.waitShown("conversationTitleInput"));
    app_.type("conversationTitleInput", kConversationTitle);
    app_.type("conversationMessageInput", "Les envío la autorización para firmar.");
    // The attach button first offers a choice here, so pickInto does not fit: it would wait for
    // the entry before the document option had been clicked.
    picker_->queue(pdf_);
    app_.click("conversationAttachButton");
    QVERIFY(app_.waitShown("chooseDocument"));
    app_.click("chooseDocument");
    QVERIFY(app_.waitShown("attachedFile_0"));
    app_.screenshot("authoring_conversation_form.png");
    app_.click("createConversationButton");
    QVERIFY(app_.waitShown("conversationCreatedMessage"));
    app_.screenshot("authoring_conversation_created.png");
}

void TestE2EAuthoring::familySeesAllThree() {
    app_.click("teacherLogoutButton");
    QVERIFY(app_.waitShown("loginPanel"));
    app_.signIn("familia.perez@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("wallPanel"));
    // The wall panel can be up before its posts are, so the post's text is awaited separately.
    QVERIFY(waitText(kPostText));
    app_.screenshot("authoring_family_wall.png");
    app_.click("tab_calendar");
    QVERIFY(app_.waitShown("calendarPanel"));
    QTest::qWait(300);
    app_.screenshot("authoring_family_calendar.png");
    app_.click("tab_messages");
    QVERIFY(waitText(kConversationTitle));
    app_.screenshot("authoring_family_messages.png");
    // The panel being visible does not show that its events were asked for; the server's record of
    // requests does.
    const auto received = app_.server().receivedRequests();
    QVERIFY(std::any_of(received.begin(), received.end(),
                        [](const auto& r) { return r.operation == "calendar"; }));
}

void TestE2EAuthoring::familyPublishesAndComesBackSignedIn() {
    app_.click("tab_wall");
    QVERIFY(app_.waitShown("publishButton"));
    app_.click("publishButton");
    QVERIFY(app_.waitShown("familyPostEditor"));
    app_.type("familyPostTitleInput", kFamilyPostTitle);
    app_.type("familyPostDescriptionInput", kFamilyPostText);
    pickInto("familyPostAttachButton", pictureA_, "attachedFile_0");
    app_.screenshot("authoring_family_post_form.png");
    // Going back while the picture goes up asks first; staying lets it finish.
    app_.server().setDelay("addMultimediaToPost", 400);
    app_.click("createFamilyPostButton");
    app_.click("familyPostBackButton");
    QVERIFY(app_.waitShown("familyPostLeaveQuestion"));
    QCOMPARE(app_.shown("familyPostLeaveQuestionText")->property("text").toString(),
             QString("Se está subiendo la publicación; ¿salir y cancelar la subida?"));
    app_.screenshot("authoring_family_post_leave_question.png");
    app_.click("familyPostLeaveQuestionCancel");
    QVERIFY(app_.waitHidden("familyPostLeaveQuestion"));
    QVERIFY(app_.shown("familyPostEditor"));
    app_.server().setDelay("addMultimediaToPost", 0);
    QVERIFY(app_.waitShown("familyPostCreatedMessage"));
    app_.screenshot("authoring_family_post_created.png");
    app_.click("familyPostBackButton");
    QVERIFY(app_.waitShown("wallPanel"));
    QVERIFY(!app_.shown("loginPanel"));
    QVERIFY(waitText(kFamilyPostText));
    app_.screenshot("authoring_family_wall_after_post.png");
}

// The macro supplies main() and runs the slots. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestE2EAuthoring)
#include "tst_e2e_authoring.moc"
