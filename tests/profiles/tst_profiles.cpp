// The family profile against the demo server: the parent's texts and the first child's card with
// its picture, the two waits before the contact block, a family that asks for another's profile,
// the name and date forms, answers only a stub gives, hiding during the request, and the picture
// opened in the viewer.

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTest>
#include <memory>

#include "DemoBackend.h"
#include "LogRecorder.h"
#include "ProfileScene.h"
#include "ServicesTestConfig.h"
#include "SettledAnswers.h"
#include "StubHttpServer.h"
#include "TestPlatform.h"
#include "profiles/ProfileManager.h"
#include "profiles/ProfileStudentUI.h"
#include "runtime/Platform.h"
#include "session/AutoLoginController.h"
#include "wall/ImageDownloader.h"
#include "wall/MultimediaPanelManager.h"

using namespace jardin;
using namespace jardin::test;

namespace {

// User ids follow the order the demo accounts are seeded in.
constexpr qint32 kGomezId = 1;
// Asked for while the Gómez family is signed in, which makes it somebody else's profile.
constexpr qint32 kPerezId = 2;

// Both arguments are pasted in as raw JSON, so the caller must pass valid JSON: an object or null
// as data, an array as errors.
QByteArray envelope(const QByteArray& data, const QByteArray& errors = "[]") {
    return R"({"operations":[{"dataType":"ProfileData","errors":)" + errors + R"(,"data":)" + data +
           "}]}";
}

}  // namespace

class TestProfiles : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheParentAndTheFirstChild();
    void contactAppearsAfterTheTwoWaits();
    void anotherFamilysProfileIsRefused();
    void fullName_data();
    void fullName();
    void birthDate_data();
    void birthDate();
    void onlyTheFirstOfSeveralChildren();
    void absentValuesKeepWhatWasShown();
    void envelopeErrorsShowTheFailedState();
    void undecodableBodyKeepsTheContactHidden();
    void hidingEndsTheRequest();
    void childPictureOpensInTheViewer();

  private:
    bool waitForContact(ProfileScene& scene);
    void answerFromStub(const QByteArray& body);

    std::unique_ptr<test::DemoBackend> backend_;
    std::unique_ptr<test::TestPlatform> platform_;
    std::unique_ptr<test::StubHttpServer> stub_;
};

void TestProfiles::initTestCase() {
    // Keeps what is stored through QStandardPaths in test locations, apart from the user's real
    // files.
    QStandardPaths::setTestModeEnabled(true);
    backend_ = std::make_unique<test::DemoBackend>();
    QVERIFY(backend_->start());
}

void TestProfiles::init() {
    platform_ = std::make_unique<test::TestPlatform>();
    test::ServicesTestConfig::pointAt(backend_->baseUrl());
    QVERIFY(backend_->signIn("familia.gomez@jardin.demo"));
    // The manager asks for the profile of this id, so it has to belong to the family signed in
    // above.
    AutoLoginController::setUserID(kGomezId);
    backend_->server().clearHooks();
    // Cleared last, so that the request counts in a test start at zero and leave the sign-in out.
    backend_->server().clearReceivedRequests();
}

void TestProfiles::cleanup() {
    stub_.reset();
    // The scene was a local of the test and is gone by now. What it left for deferred deletion is
    // deleted here, while platform_ still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform_.reset();
    // The user id is static and would otherwise carry over from one test to the next.
    AutoLoginController::setUserID(0);
}

// Runs the answer and both waits of 0.1 s on the manual clock.
bool TestProfiles::waitForContact(ProfileScene& scene) {
    // The clock moves inside the condition, 50 ms at each evaluation, so two evaluations cover one
    // wait. The result is false if the contact block has not appeared when waitFor() gives up.
    return platform_->waitFor([&] {
        platform_->clock().advance(50);
        return scene.contact.active();
    });
}

// To be called before the panel is shown, since it replaces the address that init() set. A failing
// QVERIFY leaves only this helper, not the test that called it.
void TestProfiles::answerFromStub(const QByteArray& body) {
    stub_ = std::make_unique<test::StubHttpServer>();
    QVERIFY(stub_->listen());
    stub_->setReply(200, body);
    test::ServicesTestConfig::pointAt(stub_->baseUrl());
}

void TestProfiles::showsTheParentAndTheFirstChild() {
    ProfileScene scene;
    scene.manager.SetPanelStatus(true);
    QVERIFY(scene.panelRoot.active());
    QVERIFY(waitForContact(scene));
    const auto requests = backend_->received("parent");
    QCOMPARE(requests.size(), 1);
    QCOMPARE(QString::fromStdString(requests[0].query), QStringLiteral("id=%1").arg(kGomezId));
    QCOMPARE(scene.name.text(), QString("Carolina Gómez"));
    QCOMPARE(scene.phone.text(), QString("+56 9 8765 4321"));
    QCOMPARE(scene.email.text(), QString("familia.gomez@jardin.demo"));
    // Two children: Sofía, the first, is shown.
    QCOMPARE(scene.student.childName()->text(), QString("Sofía Gómez"));
    QCOMPARE(scene.student.childBirthDay()->text(), QString("14/05/2019"));
    QCOMPARE(scene.student.childRUT()->text(), QString("24.567.890-3"));
    QCOMPARE(scene.student.childwithdraw()->text(),
             QString("Carolina Gómez (madre) o Pedro Gómez (padre)"));
    QCOMPARE(scene.student.childDiagnosis()->text(), QString("Sin diagnóstico"));
    QCOMPARE(scene.student.childMedicine()->text(), QString("Ninguno"));
    QCOMPARE(scene.student.childAlergies()->text(), QString("Maní"));
    QCOMPARE(scene.student.childSchoolInsurance()->text(), QString("Seguro escolar estatal"));
    QCOMPARE(scene.student.profilePicture(), backend_->baseUrl() + "/media/portrait-01.jpg");
    QCOMPARE(scene.manager.profileStudentList().size(), 1);
    // The picture comes through the viewer's downloader, without the token.
    QVERIFY(
        platform_->waitFor([&] { return scene.student.childImage()->storedPicture() != nullptr; }));
    QCOMPARE(scene.student.childImage()->storedPicture()->image.size(), QSize(480, 480));
    const auto media = backend_->received("media");
    QCOMPARE(media.size(), 1);
    QVERIFY(media[0].authScheme.empty());
    // The child's layouts were rebuilt one per frame.
    QCOMPARE(scene.studentRebuildFrames.size(), 2);
    QVERIFY(scene.studentRebuildFrames[1] > scene.studentRebuildFrames[0]);
    QVERIFY(!scene.loading.active());
}

void TestProfiles::contactAppearsAfterTheTwoWaits() {
    ProfileScene scene;
    scene.manager.SetPanelStatus(true);
    QVERIFY(scene.loading.active());
    // Waits for the name and not for the contact block, because waitForContact() would move the
    // clock that this test steps by hand.
    QVERIFY(platform_->waitFor([&] { return !scene.name.text().isEmpty(); }));
    // The answer itself has already rebuilt the panel, so the later checks count from here.
    const int rebuildsAtAnswer = scene.panelRebuilds;
    QVERIFY(rebuildsAtAnswer >= 1);
    // Frames pass but the clock stands still: the waits are measured in time, not in frames.
    platform_->tick(2);
    QVERIFY(!scene.contact.active());
    // One millisecond short of the first wait, so there is no further rebuild yet.
    platform_->clock().advance(99);
    platform_->tick();
    QCOMPARE(scene.panelRebuilds, rebuildsAtAnswer);
    // 99 + 1 = 100 ms ends the first wait, which brings one more rebuild while the contact block
    // stays hidden.
    platform_->clock().advance(1);
    platform_->tick();
    QCOMPARE(scene.panelRebuilds, rebuildsAtAnswer + 1);
    QVERIFY(!scene.contact.active());
    // The second wait starts only when the first has ended, so it takes another full 100 ms before
    // the block appears.
    platform_->clock().advance(100);
    platform_->tick();
    QVERIFY(scene.contact.active());
    // Shown again: hidden while it loads once more.
    scene.manager.SetPanelStatus(false);
    // Showing the panel again sends a second request, hence the two counted at the end.
    scene.manager.SetPanelStatus(true);
    QVERIFY(!scene.contact.active());
    QVERIFY(waitForContact(scene));
    QCOMPARE(backend_->received("parent").size(), 2);
}

void TestProfiles::anotherFamilysProfileIsRefused() {
    // Only the id changes. The sign-in from init() is still the Gómez family's, so the backend
    // sees one family asking for another's profile.
    AutoLoginController::setUserID(kPerezId);
    ProfileScene scene;
    // A marker: if the refused answer wrote anything into the name, this text would be gone.
    scene.name.setText("antes");
    scene.manager.SetPanelStatus(true);
    QVERIFY(platform_->waitFor([&] { return backend_->received("parent").size() == 1; }));
    QVERIFY(platform_->waitFor([&] { return !scene.loading.active(); }));
    // 500 ms is more than both waits together (200 ms), so a contact block that had been scheduled
    // would be visible by now.
    platform_->clock().advance(500);
    platform_->tick(3);
    QCOMPARE(scene.name.text(), QString("antes"));
    QVERIFY(scene.student.childName()->text().isEmpty());
    QVERIFY(!scene.contact.active());
}

// Only the first letter of each part is raised and the rest is left as sent. The space between the
// parts stays even if one is empty: "carolina" and "" give "Carolina ".
void TestProfiles::fullName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("full");
    QTest::newRow("lower case initials") << "ana"
                                         << "pérez"
                                         << "Ana Pérez";
    QTest::newRow("the rest unchanged") << "mARÍA"
                                        << "de la Fuente"
                                        << "MARÍA De la Fuente";
    QTest::newRow("empty family name") << "carolina"
                                       << ""
                                       << "Carolina ";
    QTest::newRow("empty given name") << ""
                                      << "soto"
                                      << " Soto";
    QTest::newRow("accented initial") << "élida"
                                      << "ñuñez"
                                      << "Élida Ñuñez";
}

void TestProfiles::fullName() {
    QFETCH(QString, name);
    QFETCH(QString, surname);
    QFETCH(QString, full);
    QCOMPARE(ProfileManager::FullName(name, surname), full);
}

// A time after the date is dropped, whether it follows a T or a space. Text that holds no date
// comes back unchanged.
void TestProfiles::birthDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date") << "2019-05-14"
                          << "14/05/2019";
    QTest::newRow("date and time") << "2019-05-14T00:00:00"
                                   << "14/05/2019";
    QTest::newRow("date and short time") << "2021-02-03 08:30"
                                         << "03/02/2021";
    QTest::newRow("no date") << "sin fecha"
                             << "sin fecha";
}

void TestProfiles::birthDate() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ProfileManager::BirthDateText(text), shown);
}

void TestProfiles::onlyTheFirstOfSeveralChildren() {
    // The dates have different day and month, so a swap would show: 2020-01-02 must become
    // 02/01/2020. Each child has its own name and rut, which tells whose values were used.
    answerFromStub(envelope(R"({"parent":{"name":"luis","surname":"rojas"},"students":[
        {"name":"primera","surname":"rojas","birthDate":"2020-01-02","rut":"1-9"},
        {"name":"segunda","surname":"rojas","birthDate":"2021-01-02","rut":"2-7"},
        {"name":"tercera","surname":"rojas","birthDate":"2022-01-02","rut":"3-5"}]})"));
    ProfileScene scene;
    scene.manager.SetPanelStatus(true);
    QVERIFY(waitForContact(scene));
    QCOMPARE(scene.name.text(), QString("Luis Rojas"));
    QCOMPARE(scene.student.childName()->text(), QString("Primera Rojas"));
    QCOMPARE(scene.student.childBirthDay()->text(), QString("02/01/2020"));
    QCOMPARE(scene.student.childRUT()->text(), QString("1-9"));
}

void TestProfiles::absentValuesKeepWhatWasShown() {
    answerFromStub(envelope(R"({"parent":{"name":"luis","surname":"rojas"},"students":[]})"));
    ProfileScene scene;
    // Filled beforehand, because the answer has no phone, no email and no child. Values that are
    // absent must not clear these labels.
    scene.phone.setText("+56 1");
    scene.email.setText("antes@jardin.demo");
    scene.student.childName()->setText("Antes");
    scene.manager.SetPanelStatus(true);
    QVERIFY(waitForContact(scene));
    QCOMPARE(scene.name.text(), QString("Luis Rojas"));
    QCOMPARE(scene.phone.text(), QString("+56 1"));
    QCOMPARE(scene.email.text(), QString("antes@jardin.demo"));
    QCOMPARE(scene.student.childName()->text(), QString("Antes"));
    QVERIFY(scene.manager.profileStudentList().isEmpty());

    // No parent at all: the name stays too.
    stub_->setReply(200, envelope(R"({"students":[]})"));
    scene.manager.SetPanelStatus(false);
    // Showing the panel hides the contact block left from the first round. Without that,
    // waitForContact() would return before the second answer.
    scene.manager.SetPanelStatus(true);
    QVERIFY(waitForContact(scene));
    QCOMPARE(scene.name.text(), QString("Luis Rojas"));
}

void TestProfiles::envelopeErrorsShowTheFailedState() {
    answerFromStub(envelope("null", R"([{"message":"Sin permiso","id":7}])"));
    ProfileScene scene;
    scene.manager.SetPanelStatus(true);
    QVERIFY(platform_->waitFor(
        [&] { return scene.manager.loadState()->status() == LoadState::Status::Failed; }));
    QVERIFY(!scene.loading.active());
    QVERIFY(!scene.contact.active());
    QVERIFY(scene.name.text().isEmpty());

    stub_->setReply(200, envelope(R"({"parent":{"name":"luis","surname":"rojas"},"students":[]})"));
    scene.manager.loadState()->retry();
    QVERIFY(waitForContact(scene));
    QCOMPARE(stub_->requests.size(), 2);
    QCOMPARE(stub_->requests[1].target, stub_->requests[0].target);
    QCOMPARE(scene.name.text(), QString("Luis Rojas"));
    QCOMPARE(scene.manager.childrenState()->status(), LoadState::Status::Empty);
}

void TestProfiles::undecodableBodyKeepsTheContactHidden() {
    answerFromStub("<html>mantención</html>");
    test::LogRecorder log(QStringLiteral("jardin.profiles"));
    ProfileScene scene;
    scene.manager.SetPanelStatus(true);
    // Both conditions are needed: the stub may have answered before the client has dealt with the
    // body, and the end of loading shows that it has.
    QVERIFY(platform_->waitFor([&] { return stub_->answered == 1 && !scene.loading.active(); }));
    // Longer than both waits together. Unlike an envelope with errors, a body that cannot be
    // decoded must not start them.
    platform_->clock().advance(500);
    platform_->tick(3);
    QVERIFY(!scene.contact.active());
    QVERIFY(log.contains("if (webServiceOperation == null)"));
}

void TestProfiles::hidingEndsTheRequest() {
    const int before = backend_->answered();
    backend_->server().setDelay("parent", 300);
    ProfileScene scene;
    scene.manager.SetPanelStatus(true);
    QVERIFY(platform_->waitFor([&] { return backend_->received("parent").size() == 1; }));
    scene.manager.SetPanelStatus(false);
    platform_->clock().advance(500);
    platform_->tick(3);
    // The late answer has been written, and nothing else was asked.
    QCOMPARE(test::settledAnswers(*platform_, *backend_, before + 1), before + 1);
    QCOMPARE(backend_->received("parent").size(), 1);
    QVERIFY(scene.name.text().isEmpty());
    QVERIFY(!scene.contact.active());
    QVERIFY(!scene.loading.active());
}

void TestProfiles::childPictureOpensInTheViewer() {
    ProfileScene scene;
    scene.manager.SetPanelStatus(true);
    QVERIFY(waitForContact(scene));
    QVERIFY(
        platform_->waitFor([&] { return scene.student.childImage()->storedPicture() != nullptr; }));
    // Called only once the child's own picture is stored, since the viewer is expected to show
    // that very picture.
    scene.student.OpenPicture();
    QVERIFY(scene.viewerPanel.active());
    QVERIFY(platform_->waitFor([&] {
        return scene.viewerPicture.storedPicture() == scene.student.childImage()->storedPicture();
    }));
    // The same address: the downloader's cached picture, no second download.
    QCOMPARE(backend_->received("media").size(), 1);
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestProfiles)
#include "tst_profiles.moc"
