// "Cursos" as a teacher uses it: a course's children, a child's information with the guardian,
// editing and saving the allergies (seen saved, and what the family then reads), and a save the
// backend refuses, which keeps what was typed, says so and leaves the saved values shown.

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QTimer>
#include <QtTest>

#include "AppDriver.h"

using namespace jardin;

namespace {
// Sent as the id in familyReadsAllergies, beside a token issued for the Gómez family's e-mail, so
// the two have to change together.
constexpr int kGomezId = 1;
}

// Qt Test runs the private slots in the order they are declared, and these share one app and one
// teacher's session, so each starts from the screen and data the one before left. courseAndChild
// ends with Mateo's information open, editAndSaveTheAllergies turns "Ninguna" into "Polen y
// ácaros", failedSaveKeepsWhatWasTyped expects that value, and the last one walks back to the
// courses. Reordering them, or running a later one alone, breaks their first checks.
class TestE2EStudents : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void courseAndChild();
    void editAndSaveTheAllergies();
    void failedSaveKeepsWhatWasTyped();
    void guardianConversationFromTheChild();

  private:
    // The names of the shown entries of the student list.
    QStringList shownStudents();
    QList<QQuickItem*> shownNameLabels();
    bool openStudent(const QString& name);
    QString shownValue(const QString& row);
    // What the family reads of its second child (Mateo) through its own profile.
    QString familyReadsAllergies();

    test::AppDriver app_;
};

// The teacher signs in once for the whole class. A failed check here makes Qt Test skip the test
// functions, which could not work without the session.
void TestE2EStudents::initTestCase() {
    app_.start("JardinE2EStudents", "e2e_students");
    QVERIFY(app_.started());
    app_.signIn("maestra.ana@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("teacherTopBar"));
}

void TestE2EStudents::cleanupTestCase() {
    app_.stop();
}

// The labels belong to the scene and a change of course can replace them, so callers collect them
// anew instead of keeping the pointers.
QList<QQuickItem*> TestE2EStudents::shownNameLabels() {
    QList<QQuickItem*> names;
    test::AppDriver::collectVisible(app_.window()->contentItem(), "studentName", names);
    return names;
}

// Keeps the order of shownNameLabels, which openStudent relies on to go from a name to its label.
QStringList TestE2EStudents::shownStudents() {
    QStringList out;
    for (QQuickItem* name : shownNameLabels())
        out << name->property("text").toString();
    return out;
}

// False when the name never appears or the information does not open, so callers wrap it in
// QVERIFY. If two children had the same name, the first would be opened.
bool TestE2EStudents::openStudent(const QString& name) {
    if (!app_.platform().waitFor([&] { return shownStudents().contains(name); }))
        return false;
    // The position in the list of names is used in a second collection of the labels. They match
    // because no events are processed between the two.
    QQuickItem* label = shownNameLabels().at(shownStudents().indexOf(name));
    // All the entries' labels share one name, so the click goes to the centre of the chosen label,
    // in scene coordinates.
    app_.clickAt(label->mapToScene(QPointF(label->width() / 2, label->height() / 2)));
    return app_.waitShown("studentInfo");
}

// A row that is not shown gives an empty string, so a comparison with the expected text fails
// instead of dereferencing null.
QString TestE2EStudents::shownValue(const QString& row) {
    QQuickItem* item = app_.shown(row);
    return item ? item->property("value").toString() : QString();
}

// Asks the backend directly with a request of its own, outside the app, so a match proves that the
// change was stored and not just shown on the teacher's screen.
QString TestE2EStudents::familyReadsAllergies() {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QString::fromStdString(app_.server().baseUrl()) +
                                 "/api/parent?id=" + QString::number(kGomezId)));
    request.setRawHeader("Authorization",
                         "Bearer " + QByteArray::fromStdString(
                                         app_.server().issueTokenFor("familia.gomez@jardin.demo")));
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after ten seconds if no reply finishes. The loop is the timer's context
    // object, so after a quick reply the pending timer does nothing once the loop is gone.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    // A missing key or index yields an undefined value at each step, and so an empty string at the
    // end: an error reply or a timeout shows up as a failed comparison in the caller. Index 1 is
    // the second child.
    return envelope.value("operations")[0]["data"]["students"][1]["allergies"].toString();
}

void TestE2EStudents::courseAndChild() {
    app_.click("staffTab_courses");
    QVERIFY(app_.waitShown("courseDropdown"));
    // The count is awaited first, so the names are compared only once the three entries are there.
    QVERIFY(app_.platform().waitFor([&] { return shownStudents().size() == 3; }));
    QCOMPARE(shownStudents(), QStringList({"Sofía Gómez", "Valentina Pérez", "Tomás Rojas"}));
    // The Gómez family's conversation is marked in the message history; the others have none.
    QVERIFY(app_.waitShown("studentUnread0"));
    // Checked after the first child's mark has appeared; before that, a missing mark would prove
    // nothing.
    QVERIFY(!app_.shown("studentUnread1"));
    QVERIFY(!app_.shown("studentUnread2"));
    app_.screenshot("courses.png");

    app_.click("courseDropdown");
    QVERIFY(app_.waitShown("dropdownRow_1"));
    app_.screenshot("course_dropdown.png");
    app_.click("dropdownRow_1");
    // Waits for the exact names, because the previous course's entries may still be shown just
    // after the click.
    QVERIFY(app_.platform().waitFor([&] {
        return shownStudents() == QStringList({"Mateo Gómez", "Emilia Rojas"});
    }));
    app_.screenshot("course_sala_verde.png");

    QVERIFY(openStudent("Mateo Gómez"));
    // The guardian is awaited separately from the panel, and the label may not be shown yet, hence
    // the null check.
    QVERIFY(app_.platform().waitFor([&] {
        QQuickItem* guardian = app_.shown("studentGuardianName");
        return guardian && guardian->property("text").toString() == "Carolina Gómez";
    }));
    QCOMPARE(app_.shown("studentInfoName")->property("text").toString(), QString("Mateo Gómez"));
    QCOMPARE(app_.shown("studentInfoBirth")->property("text").toString(),
             QString("Nació el 03/02/2021"));
    QCOMPARE(shownValue("studentInfoDiagnosis"), QString("Asma leve"));
    QCOMPARE(app_.shown("studentGuardianPhone")->property("text").toString(),
             QString("+56 9 8765 4321"));
    QVERIFY(app_.shown("staffTab_courses"));
    app_.screenshot("student_info.png");

    app_.click("studentTab_messages");
    QVERIFY(app_.waitShown("studentMessages"));
    QVERIFY(app_.waitHidden("studentInfo"));
    app_.click("studentTab_data");
    QVERIFY(app_.waitShown("studentInfo"));
}

void TestE2EStudents::editAndSaveTheAllergies() {
    QVERIFY(app_.shown("studentInfo"));
    app_.click("editStudentButton");
    QVERIFY(app_.waitShown("studentEditForm"));
    QCOMPARE(app_.shown("editAllergiesInput")->property("text").toString(), QString("Ninguna"));
    app_.type("editAllergiesInput", "Polen y ácaros");
    app_.screenshot("student_edit.png");
    app_.click("saveStudentButton");
    QVERIFY(app_.waitShown("studentSavedMessage"));
    QVERIFY(app_.waitShown("studentInfo"));
    QCOMPARE(shownValue("studentInfoAllergies"), QString("Polen y ácaros"));
    app_.screenshot("student_saved.png");
    // The teacher's screen already shows the new text; this confirms that the family gets it too.
    QCOMPARE(familyReadsAllergies(), QString("Polen y ácaros"));
    // The confirmation goes after three seconds.
    app_.platform().clock().advance(3000);
    QVERIFY(app_.waitHidden("studentSavedMessage"));
}

void TestE2EStudents::failedSaveKeepsWhatWasTyped() {
    app_.click("editStudentButton");
    QVERIFY(app_.waitShown("studentEditForm"));
    QCOMPARE(app_.shown("editAllergiesInput")->property("text").toString(),
             QString("Polen y ácaros"));
    app_.server().setFailure("putInfoChild", 500);
    app_.type("editAllergiesInput", "Un cambio que no llega");
    app_.click("saveStudentButton");
    QVERIFY(app_.waitShown("alertPanel"));
    QVERIFY(app_.shown("alertPanelText")
                ->property("text")
                .toString()
                .startsWith("No se pudieron guardar los datos"));
    // Still the form, with what was typed.
    QVERIFY(app_.shown("studentEditForm"));
    QVERIFY(!app_.shown("studentSavedMessage"));
    QCOMPARE(app_.shown("editAllergiesInput")->property("text").toString(),
             QString("Un cambio que no llega"));
    app_.screenshot("student_save_failed.png");

    // Going back asks before the typed change is dropped; the information shows what the backend
    // has.
    app_.click("cancelEditStudentButton");
    QVERIFY(app_.waitShown("discardStudentEditsQuestion"));
    QCOMPARE(app_.shown("discardStudentEditsQuestionText")->property("text").toString(),
             QString("Hay cambios sin guardar. ¿Volver y descartarlos?"));
    app_.screenshot("student_discard_question.png");
    app_.click("discardStudentEditsQuestionCancel");
    QVERIFY(app_.waitHidden("discardStudentEditsQuestion"));
    QVERIFY(app_.shown("studentEditForm"));
    app_.click("cancelEditStudentButton");
    QVERIFY(app_.waitShown("discardStudentEditsQuestion"));
    app_.click("discardStudentEditsQuestionConfirm");
    QVERIFY(app_.waitShown("studentInfo"));
    QCOMPARE(shownValue("studentInfoAllergies"), QString("Polen y ácaros"));
    QCOMPARE(familyReadsAllergies(), QString("Polen y ácaros"));
    app_.screenshot("student_after_failed_save.png");
    app_.server().clearHooks();
}

void TestE2EStudents::guardianConversationFromTheChild() {
    // Opening the child looked the guardian's conversation up in the message history: the
    // messages tab shows it.
    QVERIFY(app_.shown("studentInfo"));
    // The conversation must not be visible while the data tab is the open one.
    QVERIFY(!app_.shown("staffConversationThread"));
    app_.click("studentTab_messages");
    QVERIFY(app_.waitShown("staffConversationThread"));
    QVERIFY(app_.platform().waitFor([&] {
        return app_.messageBubble("Hola Ana, ¿cómo le fue a Mateo en la salida al parque?");
    }));
    app_.screenshot("student_guardian_conversation.png");
    app_.click("studentTab_data");
    QVERIFY(app_.waitHidden("staffConversationThread"));
    QVERIFY(app_.waitShown("studentInfo"));
    // Back to the courses: the conversation closes.
    app_.click("studentBackButton");
    QVERIFY(app_.waitShown("courseDropdown"));
    // Choosing the courses tab again must not bring the conversation back.
    app_.click("staffTab_courses");
    QVERIFY(!app_.shown("staffConversationThread"));
}

// The Q_OBJECT class is defined in this .cpp, so the moc file has to be included after it.
QTEST_MAIN(TestE2EStudents)
#include "tst_e2e_students.moc"
