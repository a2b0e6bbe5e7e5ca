// The staff's course list, the child's information and its editing against the demo server (and
// a stub for answers it never gives): entries made a few per frame, the drop-down's handlers once
// per course, the filter rules, filters that arrive after the courses, red circles from the
// message history, the guardian, the PUT body, a failed save that must not look saved, and the
// course title of the family's messages.

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

#include "DemoBackend.h"
#include "LogRecorder.h"
#include "RenewableSession.h"
#include "ServicesTestConfig.h"
#include "StubHttpServer.h"
#include "StudentsScene.h"
#include "TestPlatform.h"
#include "audience/TeacherFiltersManager.h"
#include "management/GetMessagesFromStudentList.h"
#include "management/HistoryList.h"
#include "management/HistoryListElementPrefab.h"
#include "management/TechaerMessageManager.h"
#include "profiles/EditInfoStudent.h"
#include "profiles/GetAlumni.h"
#include "profiles/InfoStudent.h"
#include "profiles/ParentFullInfo.h"
#include "profiles/ProfileData.h"
#include "profiles/StudentListUIManager.h"
#include "runtime/view/Animator.h"
#include "services/Call.h"
#include "services/SessionExpiry.h"
#include "services/WebClient.h"
#include "session/AutoLoginController.h"
#include "session/PanelNavigationManager.h"
#include "session/PanelObject.h"
#include "ui/AlertPanel.h"

using namespace jardin;

namespace {

using test::StudentsScene;

// Delivers pending deleteLater() calls at once and does not leave them to an event loop, so
// cleanup() can finish them while the platform still exists.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The staff account is given the courses; the family account gets none, which
// familyTokenGetsNoCourses() relies on.
constexpr const char* kStaff = "maestra.ana@jardin.demo";
constexpr const char* kFamily = "familia.gomez@jardin.demo";
// User ids follow the order the demo accounts are seeded in.
constexpr qint32 kGomezId = 1;
constexpr qint32 kPerezId = 2;

// The argument is a JSON array, pasted in as it stands. The errors list is empty, so the answer
// counts as a success.
QByteArray coursesEnvelope(const QByteArray& courses) {
    return R"({"operations":[{"dataType":"CoursesData","errors":[],"data":{"courses":)" + courses +
           "}}]}";
}

// Makes one JSON object without a comma after it, so callers put the separators in themselves. The
// texts are not escaped and must hold no quotes or backslashes.
QByteArray child(int id, const QByteArray& name, const QByteArray& surname,
                 const QByteArray& course, int fatherId = 9) {
    return QByteArray(R"({"id":)") + QByteArray::number(id) + R"(,"name":")" + name +
           R"(","surname":")" + surname + R"(","courseName":")" + course + R"(","fatherId":)" +
           QByteArray::number(fatherId) + "}";
}

// The allergies of a family's child as the family's own profile shows them.
Routine readAllergies(qint32 parentId, int child, std::shared_ptr<std::optional<QString>> out) {
    // The parameters are taken by value because the coroutine outlives the call that starts it.
    // Its own share of out keeps the result alive across the co_await.
    const UrlParams map{{QStringLiteral("PARENTID"), QString::number(parentId)}};
    const auto result =
        co_await call<ProfileData>(WebServicesUtility::GetGetWebRequest(GameServices::parent, map));
    // Without data a readable text is stored instead of nothing. The waiting test then ends at
    // once and its comparison shows what happened.
    const ProfileData* data = result.data();
    *out = data ? data->students.value(child).allergies : QString("(sin respuesta)");
}

}  // namespace

class TestStudents : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void coursesBecomeHiddenEntriesInOrder();
    void entriesAreCreatedAFewPerFrame();
    void dropdownHandlersFireOncePerCourse();
    void nameForming_data();
    void nameForming();
    void filterRules_data();
    void filterRules();
    void chosenCourseIsShown();
    void longCourseAsksForEachGuardianOnce();
    void filtersArrivingAfterTheCoursesAreWaitedFor();
    void redCircleMirrorsTheHistoryOnce();
    void familyTokenGetsNoCourses();
    void childInformationAndGuardian();
    void failedGuardianRequestKeepsOnlyTheSameGuardian_data();
    void failedGuardianRequestKeepsOnlyTheSameGuardian();
    void dateConversion_data();
    void dateConversion();
    void saveBody_data();
    void saveBody();
    void savedValuesReachTheFamily();
    void careRecordNeverReachesTheLog();
    void failedSaveKeepsTheFormAndTheBackendValues();
    void refusedSaveIsRenewedOrTheFormWaits_data();
    void refusedSaveIsRenewedOrTheFormWaits();
    void backWithUnsavedEditsAsksFirst_data();
    void backWithUnsavedEditsAsksFirst();
    void guardianConversationOpensInTheMessageHistory();
    void tabsSwitchTheAreas();
    void parentFullInfoTitlesTheMessages();
    void parentFullInfoWithoutChildrenKeepsTheTitle();

  private:
    bool waitForEntries(StudentsScene& scene, int count);
    void answerFromStub(const QByteArray& body);
    void openChild(StudentsScene& scene, const QString& course, const QString& name);

    std::unique_ptr<test::DemoBackend> backend_;
    std::unique_ptr<test::TestPlatform> platform_;
    std::unique_ptr<test::StubHttpServer> stub_;
};

void TestStudents::initTestCase() {
    // Keeps what is stored through QStandardPaths in test locations, apart from the user's real
    // files.
    QStandardPaths::setTestModeEnabled(true);
    backend_ = std::make_unique<test::DemoBackend>();
    QVERIFY(backend_->start());
}

void TestStudents::init() {
    platform_ = std::make_unique<test::TestPlatform>();
    test::ServicesTestConfig::pointAt(backend_->baseUrl());
    // Each test starts as staff; the family tests sign in again, which replaces this account.
    QVERIFY(backend_->signIn(kStaff));
    // Delays and failures set by one test must not reach the next, and the counts of received
    // requests have to start after the sign-in.
    backend_->server().clearHooks();
    backend_->server().clearReceivedRequests();
}

void TestStudents::cleanup() {
    SessionExpiry::setRenewal({});
    stub_.reset();
    flushDeletes();
    platform_.reset();
}

// Asks for the end of loading as well as the number, because entries arrive over several frames.
// With a wrong count it waits until waitFor() gives up and returns false.
bool TestStudents::waitForEntries(StudentsScene& scene, int count) {
    return platform_->waitFor(
        [&] { return scene.alumni.loaded() && scene.alumni.studentsList().size() == count; });
}

// Call it before the scene makes its first request, since it moves the services to the stub. A
// failing QVERIFY ends only this helper, and the test goes on.
void TestStudents::answerFromStub(const QByteArray& body) {
    stub_ = std::make_unique<test::StubHttpServer>();
    QVERIFY(stub_->listen());
    stub_->setReply(200, body);
    test::ServicesTestConfig::pointAt(stub_->baseUrl());
}

// Takes the path a user would: choose the course, wait for the entry to be shown, then open it. It
// expects the demo's five children. Use it once per scene, because its last step waits for a
// guardian name to replace an empty label, and a second call would find the old name there.
void TestStudents::openChild(StudentsScene& scene, const QString& course, const QString& name) {
    QVERIFY(waitForEntries(scene, 5));
    // The filter names arrive separately from the courses, and choose() can find a name only once
    // the options are there.
    QVERIFY(platform_->waitFor([&] { return scene.dropdown.options().size() > 1; }));
    scene.choose(course);
    QVERIFY(platform_->waitFor([&] { return scene.shownNames().contains(name); }));
    // The shown entries' own guardian requests end first, so the last one is the panel's.
    QVERIFY(platform_->waitFor([] { return WebClient::inFlight() == 0; }));
    // Opens the information panel for this child and sends its guardian request. The check above
    // has made sure that the entry exists.
    scene.entry(name)->LoadData();
    QVERIFY(platform_->waitFor([&] { return !scene.info.guardianNameText()->text().isEmpty(); }));
}

void TestStudents::coursesBecomeHiddenEntriesInOrder() {
    // Holds the filters back. No course can be chosen yet, so the entries can be seen in their
    // first, hidden state.
    backend_->server().setDelay("getFilters", 400);
    StudentsScene scene;
    // Nothing is asked for before the list's first frame.
    QVERIFY(backend_->received("getAllCourses").isEmpty());
    QVERIFY(waitForEntries(scene, 5));
    const auto requests = backend_->received("getAllCourses");
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].method, std::string("GET"));
    // The backend knows the user from the request, so this also shows that the staff sign-in was
    // sent along.
    QCOMPARE(requests[0].user, std::string(kStaff));
    QStringList names;
    for (const Student* student : scene.alumni.studentsList()) {
        names << student->text()->text();
        QVERIFY(student->pStudent());
        // The entry has a course name of its own, which must agree with the one in the record it
        // carries.
        QCOMPARE(student->courseName(), student->pStudent()->courseName);
    }
    // Courses in the answer's order, children in course order; the other kindergarten's is not.
    QCOMPARE(names, QStringList({"Sofía Gómez", "Valentina Pérez", "Tomás Rojas", "Mateo Gómez",
                                 "Emilia Rojas"}));
    // Being created does not show an entry; that takes a filter, and none has arrived yet.
    QVERIFY(scene.shownNames().isEmpty());
    QCOMPARE(scene.entries.count(), 5);
}

void TestStudents::entriesAreCreatedAFewPerFrame() {
    QByteArray children;
    // Thirty children in one course, numbered by surname, with a comma before each but the first.
    for (int i = 1; i <= 30; ++i)
        children += (i > 1 ? "," : "") + child(i, "niño", QByteArray::number(i), "Sala Azul");
    answerFromStub(coursesEnvelope(R"([{"name":"Sala Azul","students":[)" + children + "]}]"));
    StudentsScene scene;
    // Can still be set here, because the constructor only prepares the list and the first entries
    // come with a later frame.
    scene.alumni.setProperty("entriesPerFrame", 8);
    // Entries by the frame they were created in.
    QMap<quint64, int> perFrame;
    // Each added entry raises the count of the frame it falls in, so a frame without new entries
    // gets no key.
    QObject::connect(&scene.entries, &Container::countChanged,
                     [&] { ++perFrame[platform_->frames().frameCount()]; });
    QVERIFY(platform_->waitFor([&] { return scene.alumni.loaded(); }));
    QCOMPARE(scene.entries.count(), 30);
    for (const int created : perFrame)
        QVERIFY2(created <= 8, qPrintable(QString::number(created)));
    // 30 entries at 8 per frame take 8 + 8 + 8 + 6, which makes four frames. Fewer would break the
    // limit, and more would mean that frames were left partly unused.
    QCOMPARE(perFrame.size(), 4);
}

void TestStudents::dropdownHandlersFireOncePerCourse() {
    // The course without children is there on purpose: it adds no entry but still counts as a
    // course for the drop-down.
    answerFromStub(coursesEnvelope(R"([{"name":"A","students":[)" + child(1, "ana", "a", "A") +
                                   R"(]},{"name":"B","students":[]},{"name":"C","students":[)" +
                                   child(2, "bea", "b", "C") + "]}]"));
    StudentsScene scene;
    // Puts the value where the reset after each course will put it again. This call must add
    // nothing to the counter, or the total below would be four.
    scene.dropdown.setValue(0);
    QVERIFY(waitForEntries(scene, 2));
    // Three courses, one without children: three times, although the value was 0 all along.
    QCOMPARE(scene.valueChanges, 3);
    QCOMPARE(scene.dropdown.value(), 0);
}

// Each part gets a capital first letter and keeps the rest as sent, so "mATEO" becomes "MATEO".
// The joining space stays next to an empty part, and accented letters are raised too.
void TestStudents::nameForming_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("shown");
    QTest::newRow("lower case") << "sofía"
                                << "gómez"
                                << "Sofía Gómez";
    QTest::newRow("the rest as sent") << "mATEO"
                                      << "de la fuente"
                                      << "MATEO De la fuente";
    QTest::newRow("empty surname") << "lucas"
                                   << ""
                                   << "Lucas ";
    QTest::newRow("empty name") << ""
                                << "soto"
                                << " Soto";
    QTest::newRow("accented initial") << "úrsula"
                                      << "ñanco"
                                      << "Úrsula Ñanco";
}

void TestStudents::nameForming() {
    QFETCH(QString, name);
    QFETCH(QString, surname);
    QFETCH(QString, shown);
    // A single entry is enough here; no scene, server or frame takes part.
    Student entry;
    ProfileStudent record;
    record.name = name;
    record.surname = surname;
    // The record has to be set before InitStudent(), which forms the label from it.
    entry.setPStudent(std::make_shared<ProfileStudent>(record));
    entry.InitStudent();
    QCOMPARE(entry.text()->text(), shown);
}

// The filter value is cut at its first underscore, and what is left must occur in the course name
// with the same case. "Sala_A_B" leaves "Sala", which "Sala_A" contains. "_Sala Amarilla" leaves
// an empty text, which every name contains. A value with "Global" in it shows all courses, but
// "global" does not.
void TestStudents::filterRules_data() {
    QTest::addColumn<QString>("courseName");
    QTest::addColumn<QString>("filterValue");
    QTest::addColumn<bool>("shown");
    QTest::newRow("same course") << "Sala Amarilla"
                                 << "Sala Amarilla" << true;
    QTest::newRow("other course") << "Sala Verde"
                                  << "Sala Amarilla" << false;
    QTest::newRow("part before the underscore") << "Sala Amarilla"
                                                << "Sala Amarilla_2024" << true;
    QTest::newRow("only the first underscore") << "Sala_A"
                                               << "Sala_A_B" << true;
    QTest::newRow("contained") << "Sala Amarilla tarde"
                               << "Amarilla_x" << true;
    QTest::newRow("case-sensitive") << "Sala Amarilla"
                                    << "sala amarilla" << false;
    QTest::newRow("Global shows all") << "Sala Verde"
                                      << "Jardín Global" << true;
    QTest::newRow("global in lower case does not") << "Sala Verde"
                                                   << "global" << false;
    QTest::newRow("leading underscore matches all") << "Sala Verde"
                                                    << "_Sala Amarilla" << true;
}

void TestStudents::filterRules() {
    QFETCH(QString, courseName);
    QFETCH(QString, filterValue);
    QFETCH(bool, shown);
    // Needs no scene: the rule depends on the two texts alone. The course comes first and the
    // filter second; swapped, the "contained" row would fail.
    QCOMPARE(GetAlumni::Matches(courseName, filterValue), shown);
}

void TestStudents::chosenCourseIsShown() {
    StudentsScene scene;
    QVERIFY(waitForEntries(scene, 5));
    // The reset after the last course shows the first filter's course.
    QVERIFY(platform_->waitFor([&] { return scene.alumni.shownCount() == 3; }));
    QCOMPARE(scene.shownNames(), QStringList({"Sofía Gómez", "Valentina Pérez", "Tomás Rojas"}));
    // From the three children of one course to the two of the other: those of the first must be
    // hidden again, not merely joined by the new ones.
    scene.choose("Sala Verde");
    QVERIFY(platform_->waitFor([&] { return scene.alumni.shownCount() == 2; }));
    QCOMPARE(scene.shownNames(), QStringList({"Mateo Gómez", "Emilia Rojas"}));
    // The shown entries ask for their guardians from the frame after the one that draws them.
    platform_->tick(1);
    // A filter that matches no course, so all the entries are hidden.
    scene.choose("Centro de padres");
    QVERIFY(platform_->waitFor([&] { return scene.alumni.shownCount() == 0; }));
    QVERIFY(scene.shownNames().isEmpty());
    // Restarting the students must not bring back entries while this filter is chosen.
    scene.alumni.RestartStudents();
    QVERIFY(scene.shownNames().isEmpty());

    // Back to the first course: its children's guardians were asked for once, not again.
    scene.choose("Sala Amarilla");
    QVERIFY(platform_->waitFor([&] { return scene.alumni.shownCount() == 3; }));
    // Gives the entries shown again the frames in which they would send a request, so that a
    // repeated one could be counted.
    platform_->tick(3);
    // Three children of the first course and two of the second make five. It is one request per
    // entry, not per guardian: Sofía and Mateo have the same one and both ask.
    QVERIFY(platform_->waitFor([&] { return backend_->received("parent").size() == 5; }));
    // Reaching five is not enough, since a sixth request could still follow; these frames give it
    // the chance.
    platform_->tick(3);
    QCOMPARE(backend_->received("parent").size(), 5);
}

// Guards the once-only rule while requests are still being sent. Leaving the course in the middle
// must neither lose the entries that have not asked yet nor let the others ask twice.
void TestStudents::longCourseAsksForEachGuardianOnce() {
    // A course far longer than one frame's worth of requests, left and chosen again while its
    // entries' requests are still being sent.
    constexpr int kChildren = 300;
    // The demo course already has 3 children, so 297 more make the 300.
    test::DemoBackend::Options options;
    options.extraCourseChildren = kChildren - 3;
    // A backend of its own, because the number of children is fixed by its options. The services
    // are pointed at it and the staff signs in again there. It is declared before the scene and so
    // outlives it.
    test::DemoBackend longCourse(options);
    QVERIFY(longCourse.start());
    test::ServicesTestConfig::pointAt(longCourse.baseUrl());
    QVERIFY(longCourse.signIn(kStaff));
    StudentsScene scene;
    QVERIFY(platform_->waitFor([&] { return scene.alumni.shownCount() == kChildren; }));
    // A single frame lets the first requests go out, but not all 300, before the course is left.
    platform_->tick(1);
    scene.choose("Sala Verde");
    QVERIFY(platform_->waitFor([&] { return scene.alumni.shownCount() == 2; }));
    // The two entries of this course need a frame too, so that their requests start before the
    // first course comes back.
    platform_->tick(1);
    scene.choose("Sala Amarilla");
    QVERIFY(platform_->waitFor([&] { return scene.alumni.shownCount() == kChildren; }));
    // 300 children of the long course and 2 of the other make 302. It takes many frames, hence the
    // longer limit of 20000.
    QVERIFY(platform_->waitFor(
        [&] { return longCourse.received("parent").size() == kChildren + 2; }, 20000));
    platform_->tick(5);
    QCOMPARE(longCourse.received("parent").size(), kChildren + 2);
    // The flag is still set although the requests have gone out. It marks an entry that has
    // already started, in both courses.
    for (const Student* student : scene.alumni.studentsList())
        QVERIFY(student->isCoroutineActive());
}

void TestStudents::filtersArrivingAfterTheCoursesAreWaitedFor() {
    // Held back longer than the courses need, so that the entries are complete while there is no
    // filter yet.
    backend_->server().setDelay("getFilters", 600);
    StudentsScene scene;
    QVERIFY(waitForEntries(scene, 5));
    // Confirms the order this test is about; if the filters came first, the rest would prove
    // nothing.
    QVERIFY(scene.filters.GetFilterList().isEmpty());
    QVERIFY(scene.shownNames().isEmpty());
    // The test chooses nothing here. The arrival of the filters alone has to show the first
    // course.
    QVERIFY(platform_->waitFor([&] { return scene.alumni.shownCount() == 3; }));
    QCOMPARE(scene.shownNames(), QStringList({"Sofía Gómez", "Valentina Pérez", "Tomás Rojas"}));
}

void TestStudents::redCircleMirrorsTheHistoryOnce() {
    StudentsScene scene;
    QVERIFY(waitForEntries(scene, 5));
    QVERIFY(platform_->waitFor([&] { return scene.alumni.shownCount() == 3; }));
    Student* sofia = scene.entry("Sofía Gómez");
    Student* valentina = scene.entry("Valentina Pérez");
    // An entry starts its routine when it is first shown. Sofía's course is the chosen one and
    // Mateo's is not, so his has not begun.
    QVERIFY(sofia->isCoroutineActive());
    QVERIFY(!scene.entry("Mateo Gómez")->isCoroutineActive());
    // The message history arrives later: Gómez has unread messages, Pérez has none.
    HistoryListElementPrefab gomez;
    HistoryListElementPrefab perez;
    // The user ids link these two elements to the children through their guardians. Tomás's family
    // gets none, so his entry finds nothing to mirror.
    gomez.InitHistoryElement(&scene.history, "Gómez", 11, kGomezId, nullptr);
    perez.InitHistoryElement(&scene.history, "Pérez", 12, kPerezId, nullptr);
    // Set before the history is handed over, because an entry reads the mark only once.
    gomez.ShowRedCircle(true);
    // Without a history the entries keep waiting, and no circle may appear however many frames
    // pass.
    platform_->tick(5);
    QVERIFY(!sofia->redCircle()->active());
    // Handing over the elements is what lets the waiting entries go on.
    scene.history.InitHistoryList({&gomez, &perez});
    FilterTogleObject* amarilla = scene.filters.GetFilterList().first();
    QVERIFY(platform_->waitFor([&] { return sofia->redCircle()->active(); }));
    QVERIFY(!valentina->redCircle()->active());
    // The last entry of the course to finish decides the filter's marks (Tomás has no entry).
    const bool last = amarilla->redCircle() == sofia->redCircle();
    // The order in which the entries finish is not fixed, so the filter may end up with the circle
    // of either child. Any other object would be wrong.
    QVERIFY(last || amarilla->redCircle() == valentina->redCircle());
    // The dot has to agree with the entry that decided: on if it was Sofía, whose family has
    // unread messages, and off if it was Valentina.
    QCOMPARE(amarilla->redDot()->active(), last);
    // Later filtering does not compute it again.
    gomez.ShowRedCircle(false);
    // Hides Sofía's entry and shows it again, after the mark in the history has been switched off.
    scene.choose("Sala Verde");
    scene.choose("Sala Amarilla");
    QVERIFY(platform_->waitFor([&] { return scene.alumni.shownCount() == 3; }));
    platform_->tick(3);
    // Still on, although the history now says otherwise: the entry keeps what it read the first
    // time.
    QVERIFY(sofia->redCircle()->active());
}

void TestStudents::familyTokenGetsNoCourses() {
    // Replaces the staff sign-in from init() before the scene asks for anything.
    QVERIFY(backend_->signIn(kFamily));
    test::LogRecorder log;
    StudentsScene scene;
    // loaded() has to become true without a single course too, or whoever waits for the list would
    // wait for ever.
    QVERIFY(platform_->waitFor([&] { return scene.alumni.loaded(); }));
    QVERIFY(scene.alumni.studentsList().isEmpty());
    // One request and no more: an empty result is not tried again.
    QCOMPARE(backend_->received("getAllCourses").size(), 1);
}

void TestStudents::childInformationAndGuardian() {
    StudentsScene scene;
    openChild(scene, "Sala Amarilla", "Sofía Gómez");
    QVERIFY(scene.infoRoot.active());
    QVERIFY(!scene.coursesRoot.active());
    // Compares the shared pointers, so panel and entry hold the same record and not two equal
    // ones. A change saved through one is seen by the other.
    QCOMPARE(scene.info.student(), scene.entry("Sofía Gómez")->pStudent());
    QCOMPARE(scene.info.studentNameText()->text(), QString("Sofía Gómez"));
    // The title shows the given name alone, while the label above has the full name.
    QCOMPARE(scene.info.studentTitle()->text(), QString("Sofía"));
    QCOMPARE(scene.info.birthText()->text(), QString("14/05/2019"));
    QCOMPARE(scene.info.rutText()->text(), QString("24.567.890-3"));
    QCOMPARE(scene.info.alergiesText()->text(), QString("Maní"));
    QCOMPARE(scene.info.observationText()->text(), QString("Le gusta dibujar y cantar."));
    QCOMPARE(scene.info.guardianNameText()->text(), QString("Carolina Gómez"));
    QCOMPARE(scene.info.phoneText()->text(), QString("+56 9 8765 4321"));
    QCOMPARE(scene.info.emailText()->text(), QString("familia.gomez@jardin.demo"));
    // The last request is the panel's own, because openChild() let those of the entries finish
    // first.
    const auto guardian = backend_->received("parent").last();
    QCOMPARE(QString::fromStdString(guardian.query), QStringLiteral("id=%1").arg(kGomezId));

    // Hands the same record and the guardian's texts on to the edit form, which is why the form
    // must be opened after the guardian has arrived.
    scene.info.LoadEditData();
    QCOMPARE(scene.edit.student(), scene.info.student());
    QCOMPARE(scene.edit.studentNameText()->text(), QString("Sofía"));
    QCOMPARE(scene.edit.guardianNameText()->text(), QString("Carolina Gómez"));
    QCOMPARE(scene.edit.phoneText()->text(), QString("+56 9 8765 4321"));
    QCOMPARE(scene.edit.alergiesInput()->text(), QString("Maní"));
    QCOMPARE(scene.edit.withdrawInput()->text(),
             QString("Carolina Gómez (madre) o Pedro Gómez (padre)"));
}

// Each row opens Sofía first and then the child named here, with the guardian request failing. The
// first two rows have the same guardian, whose texts may stay. In the third they belong to another
// family and must be cleared.
void TestStudents::failedGuardianRequestKeepsOnlyTheSameGuardian_data() {
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("guardian");
    QTest::newRow("the same child again") << "Sala Amarilla"
                                          << "Sofía Gómez"
                                          << "Carolina Gómez";
    QTest::newRow("her brother") << "Sala Verde"
                                 << "Mateo Gómez"
                                 << "Carolina Gómez";
    QTest::newRow("another family's child") << "Sala Amarilla"
                                            << "Valentina Pérez"
                                            << "";
}

void TestStudents::failedGuardianRequestKeepsOnlyTheSameGuardian() {
    QFETCH(QString, course);
    QFETCH(QString, next);
    QFETCH(QString, guardian);
    StudentsScene scene;
    openChild(scene, "Sala Amarilla", "Sofía Gómez");
    scene.choose(course);
    QVERIFY(platform_->waitFor([&] { return scene.shownNames().contains(next); }));
    // The newly shown entries ask for guardians as well. Those requests have to end before the
    // failure is set and the count is taken, or they would be mistaken for the panel's.
    QVERIFY(platform_->waitFor([] { return WebClient::inFlight() == 0; }));
    backend_->server().setFailure("parent", 500);
    const int before = static_cast<int>(backend_->received("parent").size());
    scene.entry(next)->LoadData();
    QVERIFY(platform_->waitFor([&] {
        // A request that reached the backend has not yet been handled by the panel. Only when no
        // routine is left there has the failure been dealt with.
        return static_cast<int>(backend_->received("parent").size()) > before &&
               scene.info.routines.count() == 0;
    }));
    QCOMPARE(scene.info.studentNameText()->text(), next);
    QCOMPARE(scene.info.guardianNameText()->text(), guardian);
    // Phone and email go with the name: they are kept together or cleared together, so contacts
    // never stand beside an empty name.
    QCOMPARE(scene.info.phoneText()->text().isEmpty(), guardian.isEmpty());
    QCOMPARE(scene.info.emailText()->text().isEmpty(), guardian.isEmpty());
}

// Three forms of one date: as the backend sends it, as the form shows it, and as it is sent back.
// "2020-09-21T00:00:00" is shown as 21/09/2020 and saved as 2020-09-21. A date that already has
// the day first is accepted, and text without a date passes through unchanged.
void TestStudents::dateConversion_data() {
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("saved");
    QTest::newRow("date") << "2019-05-14"
                          << "14/05/2019"
                          << "2019-05-14";
    QTest::newRow("date and time") << "2020-09-21T00:00:00"
                                   << "21/09/2020"
                                   << "2020-09-21";
    QTest::newRow("day first") << "03/02/2021"
                               << "03/02/2021"
                               << "2021-02-03";
    QTest::newRow("no date") << "sin fecha"
                             << "sin fecha"
                             << "sin fecha";
}

void TestStudents::dateConversion() {
    QFETCH(QString, sent);
    QFETCH(QString, shown);
    QFETCH(QString, saved);
    // Loading a record works without complete(), so no services or panels are involved.
    EditInfoStudent edit;
    ProfileStudent record;
    record.birthDate = sent;
    const SharedStudent shared = std::make_shared<ProfileStudent>(record);
    // Changes the record it is given, so the pointer is kept here to look at it afterwards.
    edit.LoadStudentInfo(shared);
    QCOMPARE(edit.birthText()->text(), shown);
    // The shared record itself now holds the form the backend is sent.
    QCOMPARE(shared->birthDate, saved);
}

// A null text means that the field is left alone and an empty one that the user cleared it. The
// two must stay distinct, since a cleared field is sent as "" and not as the old value.
void TestStudents::saveBody_data() {
    QTest::addColumn<QString>("allergies");
    QTest::addColumn<QString>("sentAllergies");
    QTest::newRow("unchanged") << QString() << "Maní";
    QTest::newRow("edited") << "Maní y nueces"
                            << "Maní y nueces";
    QTest::newRow("emptied") << ""
                             << "";
}

void TestStudents::backWithUnsavedEditsAsksFirst_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("discard");
    QTest::newRow("nothing changed") << false << false;
    QTest::newRow("edits kept") << true << false;
    QTest::newRow("edits discarded") << true << true;
}

void TestStudents::backWithUnsavedEditsAsksFirst() {
    QFETCH(bool, edited);
    QFETCH(bool, discard);
    EditInfoStudent edit;
    edit.complete();
    ProfileStudent record;
    record.id = 7;
    record.allergies = "Maní";
    edit.LoadStudentInfo(std::make_shared<ProfileStudent>(record));
    QSignalSpy left(&edit, &EditInfoStudent::left);
    if (edited)
        edit.alergiesInput()->setText("Maní y nueces");
    edit.Back();
    QCOMPARE(left.count(), edited ? 0 : 1);
    QCOMPARE(edit.discardQuestion()->active(), edited);
    QCOMPARE(edit.discardQuestion()->text(),
             QStringLiteral("Hay cambios sin guardar. ¿Volver y descartarlos?"));
    if (!edited)
        return;
    if (discard) {
        edit.DiscardEdits();
        QCOMPARE(left.count(), 1);
        QCOMPARE(edit.alergiesInput()->text(), QStringLiteral("Maní"));
    } else {
        edit.KeepEditing();
        QCOMPARE(left.count(), 0);
        QCOMPARE(edit.alergiesInput()->text(), QStringLiteral("Maní y nueces"));
    }
    QVERIFY(!edit.discardQuestion()->active());
}

void TestStudents::saveBody() {
    QFETCH(QString, allergies);
    QFETCH(QString, sentAllergies);
    stub_ = std::make_unique<test::StubHttpServer>();
    QVERIFY(stub_->listen());
    stub_->setReply(200, R"({"operations":[{"dataType":"bool","errors":[],"data":true}]})");

    EditInfoStudent edit;
    edit.complete();
    ProfileStudent record;
    record.id = 7;
    record.name = "sofía";
    record.surname = "Gómez";
    record.birthDate = "2019-05-14T00:00:00";
    record.rut = "24.567.890-3";
    record.allergies = "Maní";
    record.medecines = "Ninguno";
    record.diagnosis = "Sin diagnóstico";
    record.schoolInsurance = "Seguro escolar estatal";
    record.observations = "Le gusta dibujar.";
    record.authorizedGuardian = "Rosa Muñoz (abuela)";
    record.idCourse = 3;
    record.jardinId = 1;
    record.retiro = "Carolina Gómez (madre)";
    edit.LoadStudentInfo(std::make_shared<ProfileStudent>(record));
    if (!allergies.isNull())
        edit.alergiesInput()->setText(allergies);
    test::ServicesTestConfig::pointAt(stub_->baseUrl());
    test::LogRecorder log(QStringLiteral("jardin.profiles"));
    edit.LoadNewInfo();
    QVERIFY(platform_->waitFor([&] { return stub_->answered == 1; }));

    const auto& request = stub_->requests.first();
    QCOMPARE(request.method, QByteArray("PUT"));
    QCOMPARE(request.target, QByteArray("/api/child"));
    QCOMPARE(request.header("Content-Type").value_or(QByteArray()), QByteArray("application/json"));
    QVERIFY(request.header("Authorization").value_or(QByteArray()).startsWith("Bearer "));
    const QString expected = QString::fromUtf8(R"json({
  "Id": 7,
  "Name": "sofía",
  "Surname": "Gómez",
  "Birdthdate": "2019-05-14",
  "Rut": "24.567.890-3",
  "Allergies": "%1",
  "Medecines": "Ninguno",
  "Diagnosis": "Sin diagnóstico",
  "SchoolInsurance": "Seguro escolar estatal",
  "Observations": "Le gusta dibujar.",
  "AuthorizedGuardian": "Rosa Muñoz (abuela)",
  "CourseId": 3,
  "JardinId": 1,
  "Retiro": "Carolina Gómez (madre)"
})json")
                                 .arg(sentAllergies);
    QCOMPARE(QString::fromUtf8(request.body), expected);
    QVERIFY(log.contains("LoadNewInfo"));
    QVERIFY(platform_->waitFor(
        [&] { return log.contains("putInfoChild: the record of child 7 was saved"); }));
}

void TestStudents::savedValuesReachTheFamily() {
    StudentsScene scene;
    openChild(scene, "Sala Verde", "Mateo Gómez");
    scene.info.LoadEditData();
    // Two fields are edited, and both must reach the record and the information panel.
    scene.edit.alergiesInput()->setText("Polen");
    scene.edit.observationInput()->setText("Trae su inhalador.");
    // Taken before saving, so that the one extra request the panel makes afterwards can be told
    // apart.
    const int guardianRequests = backend_->received("parent").size();
    scene.edit.LoadNewInfo();
    // Checked with no frame in between: the button is disabled inside the call itself, which
    // leaves no gap for a second press. It comes back once the save has ended.
    QVERIFY(!scene.save.interactable());
    QVERIFY(platform_->waitFor([&] { return scene.confirmation.active(); }));
    QVERIFY(scene.save.interactable());
    // The entry's record is the one that was edited, so the list needs no new request to know the
    // saved values.
    const SharedStudent mateo = scene.entry("Mateo Gómez")->pStudent();
    QCOMPARE(mateo->allergies, QString("Polen"));
    QCOMPARE(scene.info.alergiesText()->text(), QString("Polen"));
    QCOMPARE(scene.info.observationText()->text(), QString("Trae su inhalador."));
    // The information panel asks for the guardian again.
    QVERIFY(platform_->waitFor(
        [&] { return backend_->received("parent").size() == guardianRequests + 1; }));
    const auto put = backend_->received("putInfoChild");
    QCOMPARE(put.size(), 1);
    QCOMPARE(put[0].method, std::string("PUT"));
    // The names in the order they were sent, the same order that saveBody() compares as text.
    QCOMPARE(put[0].fields,
             std::vector<std::string>({"Id", "Name", "Surname", "Birdthdate", "Rut", "Allergies",
                                       "Medecines", "Diagnosis", "SchoolInsurance", "Observations",
                                       "AuthorizedGuardian", "CourseId", "JardinId", "Retiro"}));
    // The confirmation stays three seconds.
    platform_->clock().advance(2999);
    platform_->tick();
    QVERIFY(scene.confirmation.active());
    // 2999 ms leave the confirmation visible and one more completes the 3000. The manual clock has
    // not moved before this step, so the earlier waits do not count.
    platform_->clock().advance(1);
    platform_->tick();
    QVERIFY(!scene.confirmation.active());

    // The family reads what was saved.
    QVERIFY(backend_->signIn(kFamily));
    // Shared with the routine, which fills it after the answer. While it is empty there is no
    // answer yet.
    auto allergies = std::make_shared<std::optional<QString>>();
    Routines routines;
    // Index 1 is the second child of the family, which is Mateo; index 0 is Sofía.
    routines.start(readAllergies(kGomezId, 1, allergies));
    QVERIFY(platform_->waitFor([&] { return allergies->has_value(); }));
    // The first star goes through the shared pointer and the second through the optional, which
    // the check above has proved to be filled.
    QCOMPARE(**allergies, QString("Polen"));
}

// A care record is health data: the log (and so the console) gets the operation and its outcome,
// never a field of the record.
void TestStudents::careRecordNeverReachesTheLog() {
    StudentsScene scene;
    openChild(scene, "Sala Verde", "Mateo Gómez");
    scene.info.LoadEditData();
    const QString diagnosis = QStringLiteral("Asma bronquial leve, control en marzo");
    const QString medicine = QStringLiteral("Salbutamol 100 mcg si tose");
    const QString allergy = QStringLiteral("Penicilina y frutos secos");
    scene.edit.diagnosisInput()->setText(diagnosis);
    scene.edit.medicineInput()->setText(medicine);
    scene.edit.alergiesInput()->setText(allergy);
    test::LogRecorder log;
    scene.edit.LoadNewInfo();
    QVERIFY(platform_->waitFor([&] { return scene.confirmation.active(); }));
    QCOMPARE(backend_->received("putInfoChild").size(), 1);
    const qint32 id = scene.entry("Mateo Gómez")->pStudent()->id;
    for (const QString& secret : {diagnosis, medicine, allergy, QStringLiteral("Diagnosis")})
        QVERIFY2(!log.contains(secret), qPrintable(log.all()));
    QVERIFY(log.contains(QString("putInfoChild: saving the record of child %1").arg(id)));
    QVERIFY(log.contains(QString("putInfoChild: the record of child %1 was saved").arg(id)));
}

void TestStudents::failedSaveKeepsTheFormAndTheBackendValues() {
    StudentsScene scene;
    openChild(scene, "Sala Amarilla", "Valentina Pérez");
    scene.info.LoadEditData();
    const SharedStudent valentina = scene.info.student();
    scene.edit.alergiesInput()->setText("Lactosa y gluten");
    scene.edit.withdrawInput()->setText("Solo su madre");
    backend_->server().setFailure("putInfoChild", 500);
    test::LogRecorder log(QStringLiteral("jardin.profiles"));
    scene.edit.LoadNewInfo();
    QVERIFY(platform_->waitFor([&] { return scene.alertAnimator.getBool("active"); }));
    QCOMPARE(scene.alertText.text(),
             QStringLiteral("No se pudieron guardar los datos del niño o niña. Revisa tu conexión "
                            "e inténtalo de nuevo; lo que escribiste sigue en el formulario."));
    QVERIFY(log.contains("putInfoChild: the record of child"));
    QVERIFY(log.contains("was not saved"));
    QVERIFY(!log.contains("was saved"));
    QVERIFY(!scene.confirmation.active());
    QVERIFY(scene.save.interactable());
    // What was typed stays in the form; the record and the panel keep the backend's values.
    QCOMPARE(scene.edit.alergiesInput()->text(), QString("Lactosa y gluten"));
    QCOMPARE(scene.edit.withdrawInput()->text(), QString("Solo su madre"));
    QCOMPARE(valentina->allergies, QString("Lactosa"));
    QCOMPARE(valentina->retiro, QString("Jorge Pérez (padre) o Marta Rojas (madre)"));
    QCOMPARE(scene.info.alergiesText()->text(), QString("Lactosa"));
    QCOMPARE(scene.info.withdrawText()->text(),
             QString("Jorge Pérez (padre) o Marta Rojas (madre)"));

    // Saved again once the backend answers: now everything shows it.
    backend_->server().clearHooks();
    scene.edit.LoadNewInfo();
    QVERIFY(platform_->waitFor([&] { return scene.confirmation.active(); }));
    QCOMPARE(valentina->allergies, QString("Lactosa y gluten"));
    QCOMPARE(scene.info.alergiesText()->text(), QString("Lactosa y gluten"));
    QCOMPARE(scene.info.withdrawText()->text(), QString("Solo su madre"));
}

void TestStudents::refusedSaveIsRenewedOrTheFormWaits_data() {
    QTest::addColumn<bool>("renewable");
    QTest::newRow("renewed") << true;
    QTest::newRow("not renewable") << false;
}

// Renewed in place, the refused save is sent once more and confirmed; otherwise what was typed
// stays and the alert says the session expired.
void TestStudents::refusedSaveIsRenewedOrTheFormWaits() {
    QFETCH(bool, renewable);
    constexpr qint32 kTeacherId = 3;
    AutoLoginController::setUserID(kTeacherId);
    QVERIFY(test::rememberForRenewal(*platform_, kStaff, renewable ? "jardin123" : ""));
    StudentsScene scene;
    openChild(scene, "Sala Amarilla", "Valentina Pérez");
    scene.info.LoadEditData();
    const QString saved = scene.info.alergiesText()->text();
    const QString typed = renewable ? QStringLiteral("Lactosa y maní") : QStringLiteral("Maní");
    scene.edit.alergiesInput()->setText(typed);
    QVERIFY(platform_->waitFor([] { return WebClient::inFlight() == 0; }));
    backend_->server().revokeSessions();

    scene.edit.LoadNewInfo();
    QVERIFY(platform_->waitFor(
        [&] { return scene.save.interactable() && WebClient::inFlight() == 0; }));
    QCOMPARE(backend_->received("putInfoChild").size(), renewable ? 2 : 1);
    QCOMPARE(backend_->received("login").size(), renewable ? 1 : 0);
    if (renewable) {
        QVERIFY(scene.confirmation.active());
        QCOMPARE(scene.info.alergiesText()->text(), typed);
        return;
    }
    QVERIFY(!scene.confirmation.active());
    QCOMPARE(scene.alertText.text(), QString("Tu sesión expiró. Vuelve a iniciar sesión."));
    QCOMPARE(scene.edit.alergiesInput()->text(), typed);
    QCOMPARE(scene.info.alergiesText()->text(), saved);
}

void TestStudents::guardianConversationOpensInTheMessageHistory() {
    StudentsScene scene;
    // The staff message history next to the list: its default conversations (one per family)
    // are the list the entries and the lookup read.
    HistoryList mainList;
    Container mainEntries;
    Container defaultEntries;
    TechaerMessageManager history;
    history.setHistoryList(&mainList);
    // The list inside the scene serves as the default one, so the history fills the very list that
    // the entries wait for and the lookup searches.
    history.setProperty("defaultList", QVariant::fromValue(&scene.history));
    history.setListElementParent(&mainEntries);
    history.setListDefaultElementParent(&defaultEntries);
    GetMessagesFromStudentList lookup;
    lookup.setHistoryList(&scene.history);
    // Completed after the links are set, since the history is requested and filled from here on.
    history.complete();
    lookup.complete();
    // The lookup can find a family only after the list has been handed over, so the child must not
    // be opened earlier.
    QVERIFY(platform_->waitFor([&] { return scene.history.isHandedOver(); }));
    const QList<HistoryListElementPrefab*> families = scene.history.GetInstatiatedHistoryElements();
    // Searched by user id, which stays the same whatever place the conversation has in the list.
    const auto gomez = std::find_if(families.cbegin(), families.cend(),
                                    [](const auto* entry) { return entry->Id() == kGomezId; });
    QVERIFY(gomez != families.cend());
    // Read from the element and not written as a number, so the test does not depend on how the
    // demo numbers its conversations.
    const qint32 conversation = (*gomez)->elementID();

    openChild(scene, "Sala Amarilla", "Sofía Gómez");
    QVERIFY(platform_->waitFor([&] {
        const auto details = backend_->received("getSingleConversationInfo");
        // The empty check comes first because last() needs an element. Opening the child must ask
        // for the conversation of that child's guardian, told by its id.
        return !details.isEmpty() && details.last().query == "id=" + std::to_string(conversation);
    }));
    // A condition on the demo data: without unread messages the check of the entry's circle below
    // could not succeed.
    QVERIFY2((*gomez)->isRedCircleActive(), "the demo Gómez conversation has unread messages");
    // The entry mirrors the family's mark once the history is there.
    Student* sofia = scene.entry("Sofía Gómez");
    QVERIFY(platform_->waitFor([&] { return sofia->redCircle()->active(); }));
}

void TestStudents::tabsSwitchTheAreas() {
    ViewObject messages, input, studentInfo, editStudent;
    Picture messagesButton, dataButton;
    StudentListUIManager tabs;
    tabs.setProperty("messagesContainer", QVariant::fromValue(&messages));
    tabs.setProperty("inputContainer", QVariant::fromValue(&input));
    tabs.setProperty("studentInfoContainer", QVariant::fromValue(&studentInfo));
    tabs.setProperty("editStudentContainer", QVariant::fromValue(&editStudent));
    tabs.setProperty("messagesButton", QVariant::fromValue(&messagesButton));
    tabs.setProperty("dataButton", QVariant::fromValue(&dataButton));
    // Plain texts stand in for the two pictures, so that the buttons can be compared by name.
    tabs.setProperty("selectedButtonSprite", "selected");
    tabs.setProperty("deselectedButtonSprite", "deselected");
    tabs.complete();
    // Starts with one state, changes it and returns, so both directions of the switch are covered.
    for (const bool state : {true, false, true}) {
        tabs.ActivePanel(state);
        // True shows the messages and their input, false the child's information and its editing.
        // The two groups are always opposite, and so are the pictures of the two buttons.
        QCOMPARE(messages.active(), state);
        QCOMPARE(input.active(), state);
        QCOMPARE(studentInfo.active(), !state);
        QCOMPARE(editStudent.active(), !state);
        QCOMPARE(messagesButton.picture(), QString(state ? "selected" : "deselected"));
        QCOMPARE(dataButton.picture(), QString(state ? "deselected" : "selected"));
    }
}

void TestStudents::parentFullInfoTitlesTheMessages() {
    // Has to come before complete(), which starts the request with whoever is signed in at that
    // moment.
    QVERIFY(backend_->signIn(kFamily));
    ViewObject area;
    TextLabel title;
    ParentFullInfo full;
    // The component follows this object: switching it on again is what repeats the request further
    // down.
    full.setViewObject(&area);
    full.setProperty("texto", QVariant::fromValue(&title));
    full.complete();
    QVERIFY(platform_->waitFor([&] { return !title.text().isEmpty(); }));
    // The course is that of the family's first child, Sofía. Mateo, the second, is in Sala Verde
    // and does not count.
    QCOMPARE(title.text(), QString("Mensajes Sala Amarilla"));
    QCOMPARE(backend_->received("getParentFullProfile").size(), 1);
    // Asked for again each time it is switched on.
    area.setActive(false);
    area.setActive(true);
    QVERIFY(
        platform_->waitFor([&] { return backend_->received("getParentFullProfile").size() == 2; }));
}

void TestStudents::parentFullInfoWithoutChildrenKeepsTheTitle() {
    // A parent but no children, so there is no course to put into the title.
    answerFromStub(
        R"({"operations":[{"dataType":"ProfileData","errors":[],"data":{"parent":{"name":"a"},"students":[]}}]})");
    TextLabel title;
    // Filled beforehand, so that an overwritten title can be told from one that was left alone.
    title.setText("Mensajes");
    ParentFullInfo full;
    full.setProperty("texto", QVariant::fromValue(&title));
    // No view object is set here; completing the component is enough to start the request.
    full.complete();
    QVERIFY(platform_->waitFor([&] { return stub_->answered == 1; }));
    // The stub has answered, but the client may not have handled it yet. These frames let a wrong
    // title appear before the comparison.
    platform_->tick(3);
    QCOMPARE(title.text(), QString("Mensajes"));
}

QTEST_GUILESS_MAIN(TestStudents)
#include "tst_students.moc"
