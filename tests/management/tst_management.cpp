// The staff histories against the demo server: the lists of what the signed-in staff member
// sent, the details, receivers and preview of a tapped entry, the highlight, and the deletion of
// posts and events (one request, the two-second confirmation, the reload of the active scene, and
// the item gone from the family's wall and calendar); the message history with its two lists,
// unread marks, details, receiving users and the threads they open, and the lookup of a parent's
// conversation.

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <memory>

#include "DemoBackend.h"
#include "HistoryScene.h"
#include "MessageScene.h"
#include "ServicesTestConfig.h"
#include "SettledAnswers.h"
#include "StubHttpServer.h"
#include "TestPlatform.h"
#include "calendar/CalendarServiceData.h"
#include "management/GetMessagesFromStudentList.h"
#include "management/NotificationsTeachersManager.h"
#include "management/RedCircle.h"
#include "management/TeacherCalendarManager.h"
#include "management/TeacherPostManager.h"
#include "management/TechaerMessageManager.h"
#include "runtime/SceneLoader.h"
#include "runtime/Ticks.h"
#include "services/Call.h"
#include "services/GameServices.h"
#include "services/WebClient.h"
#include "wall/PostDataServiceResponse.h"

using namespace jardin;
using namespace jardin::test;

namespace {

// The request is taken by value because the coroutine can suspend after the caller's argument is
// gone. Both pointers must stay valid until it ends. A failure leaves the output empty but still
// sets the flag, so a waiting caller is released either way.
template <typename T>
Routine fetchInto(std::optional<T>* out, bool* done, WebRequest request) {
    const auto result = co_await call<T>(std::move(request));
    if (const T* data = result.data())
        *out = *data;
    *done = true;
}

// One backend answer's data as the signed-in user sees it; none on any failure.
template <typename T>
std::optional<T> answer(test::TestPlatform& platform, WebRequest request) {
    // The routines are declared after the two results and so are destroyed first; a coroutine that
    // is still pending when the wait gives up cannot write to variables that are gone. A timeout
    // also returns an empty optional.
    std::optional<T> out;
    bool done = false;
    Routines routines;
    routines.start(fetchInto<T>(&out, &done, std::move(request)));
    platform.waitFor([&] { return done; });
    return out;
}

// The keys in params are the placeholders of the service's address, such as POSTID, and the values
// are what replaces them. Some values carry their own query name, as in "month=3".
template <typename T>
std::optional<T> fetch(test::TestPlatform& platform, GameServices service,
                       const UrlParams& params = {}) {
    return answer<T>(platform, WebServicesUtility::GetGetWebRequest(service, params));
}

// Keeps the answer's order and any duplicates, so callers can use it for plain contains checks.
QStringList postTitles(const PostDataServiceResponse& response) {
    QStringList out;
    for (const PostData& post : response.posts)
        out << post.title;
    return out;
}

}  // namespace

class TestManagement : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void postHistoryListsOnlyTheSendersPosts_data();
    void postHistoryListsOnlyTheSendersPosts();
    void tappedPostShowsDetailsReceiversAndOneCard();
    void quickTapsShowTheLastTappedItem();
    void itemWithoutReceiversShowsNone();
    void detailsBelongToTheEntryTheyAreShownFor();
    void failedDetailsAreToldAndRetried();
    void eventHistoryListsTitlesAndShowsDetails();
    void untitledEventIsListedByItsDescription_data();
    void untitledEventIsListedByItsDescription();
    void familiesCannotReadTheHistories();
    void nothingIsDeletedBeforeAnItemIsChosen();
    void deletionSendsOneRequestShowsFeedbackAndRebuildsInPlace();
    void deletedEventLeavesTheFamilysCalendar();
    void onlyTheAuthorDeletes();
    void failedDeletionKeepsTheConfirmationOpen();
    void staffWithUnreadConversationsSeeTheDot_data();
    void staffWithUnreadConversationsSeeTheDot();
    void everyDotFollowsTheLatestAnswer_data();
    void everyDotFollowsTheLatestAnswer();
    void recreatedDotHearsTheNextAnswerOnce();
    void messageListsAndMarks_data();
    void messageListsAndMarks();
    void messageHistoryListsDefaultsApartWithTheirFamilies();
    void conversationShowsDetailsReceiversAndTheFirstUsersThread();
    void receivingUserOpensItsThreadAndRefreshesListsAndDot();
    void defaultListShownOpensEveryUsersThreadEndingOnTheFirst();
    void rebuildWithDeleteInfoRemovesDetailsAndUsers();
    void detailsDuringABuildLeaveTheListsFilled();
    void parentsConversationFoundByTheParentsId_data();
    void parentsConversationFoundByTheParentsId();

  private:
    // The spy is attached before the panel is switched on, so a signal sent during that call would
    // be caught too. False means the wait ended without a finished build.
    bool buildMessages(MessageScene& scene) {
        QSignalSpy built(&scene.manager, &TechaerMessageManager::historyBuilt);
        scene.manager.SetPanelStatus(true);
        return platform_->waitFor([&] { return built.count() > 0; });
    }
    // Waits for the signal rather than for text, because the details label may already hold the
    // text of an earlier entry.
    bool showDetails(MessageScene& scene, HistoryListElementPrefab* entry) {
        QSignalSpy shown(&scene.manager, &TechaerMessageManager::detailsShown);
        entry->OnElementClicked();
        return platform_->waitFor([&] { return shown.count() > 0; });
    }
    // Counts requests whose whole query equals the given one, so "id=1" does not match "id=12".
    // Each comparison adds 0 or 1.
    int requestsFor(const QString& operation, const QString& query) const {
        int count = 0;
        for (const auto& request : backend_->received(operation))
            count += QString::fromStdString(request.query) == query;
        return count;
    }

    // Serves both the post and the event scene by taking the signal from the type of their
    // manager. The spy is attached after the build has started, so this relies on the answer
    // arriving later, during the wait.
    bool build(auto& scene) {
        scene.manager.SetPanelStatus(true);
        QSignalSpy built(&scene.manager,
                         &std::remove_reference_t<decltype(scene.manager)>::historyBuilt);
        return platform_->waitFor([&] { return built.count() > 0; });
    }

    // The backend is created first and released last, so the client side never outlives the server
    // it talks to within a case.
    std::unique_ptr<test::DemoBackend> backend_;
    std::unique_ptr<test::TestPlatform> platform_;
};

// Test mode sends standard paths to separate test locations, away from the user's real data. The
// scene is registered once for the whole run because the loader is a shared instance; the deletion
// case later makes it the active scene.
void TestManagement::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SceneLoader::instance()->registerScene(QStringLiteral("CreatePostScene"),
                                           QUrl(QStringLiteral("qrc:/none.qml")));
}

void TestManagement::init() {
    // A fresh backend each time: some cases delete seeded items.
    backend_ = std::make_unique<test::DemoBackend>();
    // The order matters: the server must be running before its address is handed to the client,
    // and signing in needs both the platform and that address.
    QVERIFY(backend_->start());
    platform_ = std::make_unique<test::TestPlatform>();
    test::ServicesTestConfig::pointAt(backend_->baseUrl());
    QVERIFY(backend_->signIn(QStringLiteral("maestra.ana@jardin.demo")));
}

// Reverses the order of init(), so client objects go while the server still exists.
void TestManagement::cleanup() {
    platform_.reset();
    backend_.reset();
}

// The two rows swap the same pair of titles. Each post is therefore expected once and excluded
// once, which rules out both an unfiltered list and a list that lacks one of them for everybody.
void TestManagement::postHistoryListsOnlyTheSendersPosts_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("ownPost");
    QTest::addColumn<QString>("othersPost");
    QTest::newRow("teacher") << "maestra.ana@jardin.demo"
                             << "Hoy en la Sala Verde"
                             << "Acto de bienvenida";
    QTest::newRow("director") << "director.luis@jardin.demo"
                              << "Acto de bienvenida"
                              << "Hoy en la Sala Verde";
}

void TestManagement::postHistoryListsOnlyTheSendersPosts() {
    QFETCH(QString, email);
    QFETCH(QString, ownPost);
    QFETCH(QString, othersPost);
    // Replaces the teacher's session from init(), and has to happen before the build because the
    // backend filters by the signed-in user.
    QVERIFY(backend_->signIn(email));
    PostScene scene;
    QVERIFY(build(scene));
    const QStringList titles = scene.titles();
    QVERIFY2(titles.contains(ownPost), qPrintable(titles.join('|')));
    QVERIFY(!titles.contains(othersPost));
    // The list's own record and the elements in the container must agree, since later steps use
    // either of them.
    QCOMPARE(scene.list.GetInstatiatedHistoryElements().size(), titles.size());
    QCOMPARE(backend_->received("getTeacherPost").size(), 1);
    // Building again replaces the entries instead of adding to them.
    scene.manager.GeneratePostHistory();
    QSignalSpy built(&scene.manager, &TeacherPostManager::historyBuilt);
    QVERIFY(platform_->waitFor([&] { return built.count() > 0; }));
    // Entries replaced by the second build may still await deletion. Flushing them first keeps old
    // and new ones from being counted together.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(scene.titles(), titles);
}

void TestManagement::tappedPostShowsDetailsReceiversAndOneCard() {
    PostScene scene;
    QVERIFY(build(scene));
    const int withPictures = scene.titles().indexOf("Hoy en la Sala Verde");
    const int other = scene.titles().indexOf("Huerto de la Sala Amarilla");
    QVERIFY(withPictures >= 0 && other >= 0);

    HistoryListElementPrefab* first = scene.entry(withPictures);
    first->OnElementClicked();
    QVERIFY(first->selected());
    QVERIFY(platform_->waitFor([&] { return !scene.detailsText.text().isEmpty(); }));
    QCOMPARE(scene.deleter.elementSelectedID(), first->elementID());
    QCOMPARE(scene.detailsText.text(), QStringLiteral("Título: Hoy en la Sala Verde\n"
                                                      "Enviado por: Ana Fernández\n"
                                                      "Fecha: 2024-03-04T16:30:00\n"
                                                      "Cantidad de archivos multimedia: 3"));
    QCOMPARE(scene.receiversText.text(), QStringLiteral("Sala Verde\n"));
    QCOMPARE(scene.preview.itemsOf<PostObject>().size(), 1);

    HistoryListElementPrefab* second = scene.entry(other);
    second->OnElementClicked();
    QVERIFY(!first->selected());
    QVERIFY(second->selected());
    QVERIFY(platform_->waitFor(
        [&] { return scene.detailsText.text().contains("Huerto de la Sala Amarilla"); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(scene.preview.itemsOf<PostObject>().size(), 1);
    QCOMPARE(scene.receiversText.text(), QStringLiteral("Sala Amarilla\n"));
}

void TestManagement::quickTapsShowTheLastTappedItem() {
    PostScene scene;
    QVERIFY(build(scene));
    QVERIFY(scene.titles().size() >= 2);
    // The first answer would arrive last; it is never applied.
    backend_->server().setDelay("getSinglePostData", 300);
    scene.entry(0)->OnElementClicked();
    backend_->server().setDelay("getSinglePostData", 0);
    scene.entry(1)->OnElementClicked();
    const QString second = scene.entry(1)->elementTitle()->text();
    QVERIFY(platform_->waitFor([&] { return !scene.detailsText.text().isEmpty(); }));
    // The first tap's request was abandoned, before it reached the server or after; the list and
    // every item request that reached the server have been answered, the late one too, and
    // nothing else was sent.
    const int items = static_cast<int>(backend_->received("getSinglePostData").size());
    QVERIFY(items == 1 || items == 2);
    QCOMPARE(settledAnswers(*platform_, *backend_, 1 + items), 1 + items);
    QVERIFY2(scene.detailsText.text().startsWith("Título: " + second),
             qPrintable(scene.detailsText.text()));
}

void TestManagement::itemWithoutReceiversShowsNone() {
    // A backend that answers every post request with one post that has no receivers and no
    // media, by a sender without family name.
    test::StubHttpServer stub;
    QVERIFY(stub.listen());
    stub.setReply(200, R"({"operations":[{"dataType":"PostDataServiceResponse","errors":[],)"
                       R"("data":{"posts":[{"id":7,"title":"Sin receptores","senderName":"Ana",)"
                       R"("senderSurname":"","date":"2024-03-04T10:00:00","recievers":[]}]}}]})");
    test::ServicesTestConfig::pointAt(stub.baseUrl());
    PostScene scene;
    QVERIFY(build(scene));
    scene.receiversText.setText(QStringLiteral("Sala Verde\n"));
    scene.entry(0)->OnElementClicked();
    QVERIFY(platform_->waitFor([&] { return !scene.detailsText.text().isEmpty(); }));
    QCOMPARE(scene.detailsText.text(),
             QStringLiteral("Título: Sin receptores\nEnviado por: Ana \n"
                            "Fecha: 2024-03-04T10:00:00\nCantidad de archivos multimedia: 0"));
    QCOMPARE(scene.receiversText.text(), QString());
}

// While another entry's details are on their way nothing of the earlier one is shown, and
// nothing can be deleted; once shown, the deletion targets the entry shown.
void TestManagement::detailsBelongToTheEntryTheyAreShownFor() {
    PostScene scene;
    QVERIFY(build(scene));
    HistoryListElementPrefab* first = scene.entry(scene.titles().indexOf("Hoy en la Sala Verde"));
    HistoryListElementPrefab* second =
        scene.entry(scene.titles().indexOf("Huerto de la Sala Amarilla"));
    QVERIFY(first && second);
    first->OnElementClicked();
    QVERIFY(platform_->waitFor([&] { return !scene.detailsText.text().isEmpty(); }));
    QCOMPARE(scene.deleter.elementSelectedID(), first->elementID());

    backend_->server().setDelay("getSinglePostData", 300);
    second->OnElementClicked();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(scene.manager.detailsLoading());
    QCOMPARE(scene.detailsText.text(), QString());
    QCOMPARE(scene.receiversText.text(), QString());
    QVERIFY(scene.preview.itemsOf<PostObject>().isEmpty());
    QVERIFY(!scene.deleter.canDelete());
    scene.deleter.OnDeleteElementClicked();
    QVERIFY(!scene.confirmPanel.active());

    QVERIFY(platform_->waitFor([&] { return !scene.manager.detailsLoading(); }));
    QVERIFY(scene.detailsText.text().startsWith("Título: Huerto de la Sala Amarilla"));
    QCOMPARE(scene.receiversText.text(), QStringLiteral("Sala Amarilla\n"));
    QCOMPARE(scene.deleter.elementSelectedID(), second->elementID());
    QVERIFY(backend_->received("deletePost").empty());
}

void TestManagement::failedDetailsAreToldAndRetried() {
    EventScene scene;
    QVERIFY(build(scene));
    QVERIFY(scene.titles().size() >= 2);
    scene.entry(0)->OnElementClicked();
    QVERIFY(platform_->waitFor([&] { return !scene.detailsText.text().isEmpty(); }));

    backend_->server().setFailure("getEventByID", 500);
    HistoryListElementPrefab* other = scene.entry(1);
    other->OnElementClicked();
    QVERIFY(platform_->waitFor([&] { return scene.manager.detailsFailed(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!scene.manager.detailsLoading());
    QCOMPARE(scene.detailsText.text(), QString());
    QCOMPARE(scene.receiversText.text(), QString());
    QVERIFY(scene.preview.itemsOf<CalendarEventObject>().isEmpty());
    QVERIFY(!scene.deleter.canDelete());

    backend_->server().clearHooks();
    scene.manager.RetryDetails();
    QVERIFY(scene.manager.detailsLoading());
    QVERIFY(platform_->waitFor([&] { return !scene.detailsText.text().isEmpty(); }));
    QVERIFY(!scene.manager.detailsFailed());
    QVERIFY(scene.detailsText.text().contains(other->elementTitle()->text()));
    QCOMPARE(scene.deleter.elementSelectedID(), other->elementID());
}

void TestManagement::eventHistoryListsTitlesAndShowsDetails() {
    EventScene scene;
    QVERIFY(build(scene));
    const QStringList titles = scene.titles();
    QVERIFY(titles.contains("Taller de cocina"));
    // The director's kindergarten-wide events are not the teacher's.
    QVERIFY(!titles.contains("Reunión de apoderados"));

    HistoryListElementPrefab* entry = scene.entry(titles.indexOf("Taller de cocina"));
    entry->OnElementClicked();
    QVERIFY(platform_->waitFor([&] { return !scene.detailsText.text().isEmpty(); }));
    QCOMPARE(scene.deleter.elementSelectedID(), entry->elementID());
    const QStringList lines = scene.detailsText.text().split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Título: Taller de cocina"));
    QCOMPARE(
        lines[1],
        QStringLiteral("Descripción: Preparamos galletas de avena. Cada niño trae su delantal."));
    QVERIFY(lines[2].startsWith("Fecha: ") && lines[2].endsWith("-22T00:00:00"));
    QCOMPARE(scene.receiversText.text(), QStringLiteral("Sala Verde\n"));
    const auto rows = scene.preview.itemsOf<CalendarEventObject>();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first()->titleTMP()->text(), QStringLiteral("Taller de cocina"));
}

void TestManagement::untitledEventIsListedByItsDescription_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("titled") << "Feria"
                            << "Feria"
                            << "Título: Feria";
    QTest::newRow("created without one") << "No_Title"
                                         << "Trae tu disfraz"
                                         << "Título: ";
    QTest::newRow("empty") << ""
                           << "Trae tu disfraz"
                           << "Título: ";
}

void TestManagement::untitledEventIsListedByItsDescription() {
    QFETCH(QString, title);
    QFETCH(QString, entry);
    QFETCH(QString, firstLine);
    test::StubHttpServer stub;
    QVERIFY(stub.listen());
    const QString event =
        QStringLiteral(R"({"title":"%1","description":"Trae tu disfraz",)"
                       R"("eventDate":"2024-03-08T00:00:00","id":4,"recievers":[]})")
            .arg(title);
    stub.setReply(200, (R"({"operations":[{"dataType":"CalendarServiceData","errors":[],)"
                        R"("data":{"events":[)" +
                        event + "]}}]}")
                           .toUtf8());
    test::ServicesTestConfig::pointAt(stub.baseUrl());
    EventScene scene;
    QVERIFY(build(scene));
    QCOMPARE(scene.titles(), QStringList{entry});
    scene.entry(0)->OnElementClicked();
    QVERIFY(platform_->waitFor([&] { return !scene.detailsText.text().isEmpty(); }));
    QCOMPARE(scene.detailsText.text().section('\n', 0, 0), firstLine);
    const auto rows = scene.preview.itemsOf<CalendarEventObject>();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first()->titleTMP()->text(), title == "No_Title" ? QString() : title);
}

// Covers both the list services and the single-item services, so a family that knows an id gets no
// further than one that asks for a list. An empty optional is what fetch() returns for a refused
// request.
void TestManagement::familiesCannotReadTheHistories() {
    QVERIFY(backend_->signIn(QStringLiteral("familia.gomez@jardin.demo")));
    QVERIFY(!fetch<PostDataServiceResponse>(*platform_, GameServices::getTeacherPost));
    QVERIFY(!fetch<CalendarServiceData>(*platform_, GameServices::getEventListManagement));
    QVERIFY(!fetch<PostDataServiceResponse>(*platform_, GameServices::getSinglePostData,
                                            {{"POSTID", "1"}}));
    QVERIFY(!fetch<GeneralConversations>(*platform_, GameServices::getMessageListManagement));
    QVERIFY(!fetch<ConversationDetailsData>(*platform_, GameServices::getSingleConversationInfo,
                                            {{"CONVERSATIONID", "1"}}));
}

void TestManagement::nothingIsDeletedBeforeAnItemIsChosen() {
    PostScene scene;
    QVERIFY(build(scene));
    // The deleter has no id until an entry is tapped, and building the list alone must not give it
    // one.
    QVERIFY(!scene.deleter.canDelete());
    scene.deleter.OnDeleteElementClicked();
    // The ticks give a wrongly started routine time to send its request before the two checks
    // below.
    platform_->tick(3);
    QVERIFY(!scene.confirmPanel.active());
    QVERIFY(backend_->received("deletePost").isEmpty());
}

void TestManagement::deletionSendsOneRequestShowsFeedbackAndRebuildsInPlace() {
    SceneLoader::instance()->loadNow(QStringLiteral("CreatePostScene"));
    PostScene scene;
    QVERIFY(build(scene));
    const int index = scene.titles().indexOf("Hoy en la Sala Verde");
    HistoryListElementPrefab* entry = scene.entry(index);
    const int postId = entry->elementID();
    entry->OnElementClicked();
    QVERIFY(platform_->waitFor([&] { return scene.deleter.canDelete(); }));

    QSignalSpy reload(SceneLoader::instance(), &SceneLoader::sceneRequested);
    QSignalSpy deleted(&scene.deleter, &DeleteManagementElementManager::elementDeleted);
    QSignalSpy rebuilt(&scene.manager, &TeacherPostManager::historyBuilt);
    backend_->server().setDelay("deletePost", 200);
    scene.deleter.OnDeleteElementClicked();
    QVERIFY(!scene.confirmButton.interactable());
    scene.deleter.OnDeleteElementClicked();
    QVERIFY(platform_->waitFor([&] { return scene.feedbackPanel.active(); }));
    QVERIFY(scene.confirmButton.interactable());
    QVERIFY(!scene.confirmPanel.active());
    const auto requests = backend_->received("deletePost");
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, std::string("DELETE"));
    QCOMPARE(QString::fromStdString(requests.first().query), "id=" + QString::number(postId));

    platform_->clock().advance(1999);
    platform_->tick(2);
    QCOMPARE(deleted.count(), 0);
    QVERIFY(scene.feedbackPanel.active());
    platform_->clock().advance(1);
    QVERIFY(platform_->waitFor([&] { return rebuilt.count() == 1; }));
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.first().first().toInt(), postId);
    // The scene stays: the list is built again in place, without the item and its details.
    QCOMPARE(reload.count(), 0);
    QVERIFY(!scene.feedbackPanel.active());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!scene.titles().isEmpty());
    QVERIFY(!scene.titles().contains("Hoy en la Sala Verde"));
    QCOMPARE(scene.detailsText.text(), QString());
    QCOMPARE(scene.receiversText.text(), QString());
    QVERIFY(scene.preview.itemsOf<PostObject>().isEmpty());
    QVERIFY(!scene.deleter.canDelete());

    // Gone from the history and from the family's wall.
    const auto history = fetch<PostDataServiceResponse>(*platform_, GameServices::getTeacherPost);
    QVERIFY(history && !postTitles(*history).contains("Hoy en la Sala Verde"));
    QVERIFY(backend_->signIn(QStringLiteral("familia.gomez@jardin.demo")));
    const auto wall = fetch<PostDataServiceResponse>(
        *platform_, GameServices::post,
        {{"DATE", "fromdate=" + QString::number(Q_INT64_C(700000000000000000))},
         {"AMOUNT", "amount=50"}});
    QVERIFY(wall && !wall->posts.isEmpty());
    QVERIFY(!postTitles(*wall).contains("Hoy en la Sala Verde"));
    QVERIFY(postTitles(*wall).contains("Huerto de la Sala Amarilla"));
}

void TestManagement::deletedEventLeavesTheFamilysCalendar() {
    EventScene scene;
    QVERIFY(build(scene));
    const QString description = "Preparamos galletas de avena. Cada niño trae su delantal.";
    HistoryListElementPrefab* entry = scene.entry(scene.titles().indexOf("Taller de cocina"));
    entry->OnElementClicked();
    QVERIFY(platform_->waitFor([&] { return !scene.detailsText.text().isEmpty(); }));
    const QString date = scene.detailsText.text().section("Fecha: ", 1);
    const QDate day = QDate::fromString(date.left(10), Qt::ISODate);
    QVERIFY(day.isValid());
    const UrlParams month{{"MONTH", "month=" + QString::number(day.month())},
                          {"YEAR", "year=" + QString::number(day.year())}};
    const auto descriptions = [&] {
        QStringList out;
        if (const auto data = fetch<CalendarServiceData>(*platform_, GameServices::calendar, month))
            for (const auto& event : data->events)
                out << event.description;
        return out;
    };
    QVERIFY(backend_->signIn(QStringLiteral("familia.gomez@jardin.demo")));
    QVERIFY(descriptions().contains(description));
    QVERIFY(backend_->signIn(QStringLiteral("maestra.ana@jardin.demo")));

    scene.deleter.OnDeleteElementClicked();
    QVERIFY(platform_->waitFor([&] { return scene.feedbackPanel.active(); }));
    QCOMPARE(backend_->received("deleteEvent").size(), 1);
    QVERIFY(backend_->signIn(QStringLiteral("familia.gomez@jardin.demo")));
    QVERIFY(!descriptions().contains(description));
}

void TestManagement::onlyTheAuthorDeletes() {
    PostScene scene;
    QVERIFY(build(scene));
    HistoryListElementPrefab* entry = scene.entry(0);
    entry->OnElementClicked();
    QVERIFY(platform_->waitFor([&] { return scene.deleter.canDelete(); }));
    // The director is staff too, but did not send it: envelope error, the post stays.
    QVERIFY(backend_->signIn(QStringLiteral("director.luis@jardin.demo")));
    scene.deleter.OnDeleteElementClicked();
    QVERIFY(platform_->waitFor([&] { return backend_->received("deletePost").size() == 1; }));
    platform_->tick(5);
    QVERIFY(!scene.feedbackPanel.active());
    QVERIFY(scene.confirmPanel.active());
    QVERIFY(backend_->signIn(QStringLiteral("maestra.ana@jardin.demo")));
    const auto history = fetch<PostDataServiceResponse>(*platform_, GameServices::getTeacherPost);
    QVERIFY(history && postTitles(*history).contains(entry->elementTitle()->text()));
}

void TestManagement::failedDeletionKeepsTheConfirmationOpen() {
    EventScene scene;
    QVERIFY(build(scene));
    scene.entry(0)->OnElementClicked();
    QVERIFY(platform_->waitFor([&] { return scene.deleter.canDelete(); }));
    backend_->server().setFailure("deleteEvent", 500);
    QSignalSpy reload(SceneLoader::instance(), &SceneLoader::sceneRequested);
    scene.deleter.OnDeleteElementClicked();
    QVERIFY(platform_->waitFor([&] { return backend_->received("deleteEvent").size() == 1; }));
    QVERIFY(platform_->waitFor([&] { return scene.confirmButton.interactable(); }));
    QVERIFY(scene.confirmPanel.active());
    QVERIFY(!scene.feedbackPanel.active());
    QCOMPARE(scene.deleter.failureText(),
             QString("No se pudo eliminar. Revisa tu conexión e inténtalo de nuevo."));
    platform_->clock().advance(3000);
    platform_->tick(3);
    QCOMPARE(reload.count(), 0);
    const auto history =
        fetch<CalendarServiceData>(*platform_, GameServices::getEventListManagement);
    QVERIFY(history && history->events.size() == scene.titles().size());

    // Closed, the confirmation opens again without the old failure; a new attempt clears it too.
    scene.confirmPanel.setActive(false);
    QVERIFY(scene.deleter.failureText().isEmpty());
    scene.deleter.OnDeleteElementClicked();
    QVERIFY(scene.deleter.failureText().isEmpty());
    QVERIFY(platform_->waitFor([&] { return scene.confirmButton.interactable(); }));
    QVERIFY(!scene.deleter.failureText().isEmpty());
}

namespace {
// Puts the given JSON in as the data of one successful operation. The argument must be a complete
// JSON value: "{}" gives "data":{} and the closing text then ends the operation, the array and the
// envelope.
QByteArray conversationsEnvelope(const QByteArray& list) {
    return R"({"operations":[{"dataType":"GeneralConversations","errors":[],"data":)" + list +
           "}]}";
}
}  // namespace

void TestManagement::staffWithUnreadConversationsSeeTheDot_data() {
    QTest::addColumn<QString>("email");
    QTest::newRow("teacher") << "maestra.ana@jardin.demo";
    QTest::newRow("director") << "director.luis@jardin.demo";
}

void TestManagement::staffWithUnreadConversationsSeeTheDot() {
    QFETCH(QString, email);
    QVERIFY(backend_->signIn(email));
    // The dot and the manager are never linked here. The manager announces its answer through a
    // shared event object and every living dot listens to it.
    RedCircle dot;
    dot.setActive(false);
    NotificationsTeachersManager manager;
    manager.complete();
    manager.GenerateMessageHistory();
    QVERIFY(platform_->waitFor([&] { return dot.active(); }));
    QCOMPARE(backend_->received("getMessageListManagement").size(), 1);
    // Families have no staff check.
    QVERIFY(backend_->signIn(QStringLiteral("familia.gomez@jardin.demo")));
    // The request is still sent for a family but the backend refuses it, so nothing is announced
    // and the dot keeps its state.
    manager.GetAllMessageData();
    QVERIFY(platform_->waitFor(
        [&] { return backend_->received("getMessageListManagement").size() == 2; }));
    // Leaves time for the refused answer to be processed; only then does an unchanged dot mean
    // anything.
    platform_->tick(3);
    QVERIFY(dot.active());
}

// Where an announcement is expected, the dots start in the opposite state, so only a real change
// passes. Where none is expected, they start in the state a mistake would alter: on for the absent
// list, which could be taken for an empty one, and off for the HTTP error, whose body does contain
// an unread conversation.
void TestManagement::everyDotFollowsTheLatestAnswer_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    const QByteArray mixed = R"({"generalConversations":[{"id":1,"newMessage":false},
        {"id":2,"newMessage":true},{"id":3,"newMessage":false}]})";
    const QByteArray allRead = R"({"generalConversations":[{"id":1,"newMessage":false},
        {"id":2,"newMessage":false}]})";
    // One newMessage among the three conversations is enough: false, true, false turns the dots
    // on.
    QTest::newRow("one unread of three") << 200 << mixed << false << true;
    QTest::newRow("all read") << 200 << allRead << true << false;
    // An empty list is a valid answer with nothing unread, unlike the absent list in the next row.
    QTest::newRow("no conversation")
        << 200 << QByteArray(R"({"generalConversations":[]})") << true << false;
    QTest::newRow("list absent: nothing announced") << 200 << QByteArray("{}") << true << true;
    QTest::newRow("HTTP error: nothing announced") << 500 << mixed << false << false;
}

void TestManagement::everyDotFollowsTheLatestAnswer() {
    QFETCH(int, status);
    QFETCH(QByteArray, data);
    QFETCH(bool, before);
    QFETCH(bool, after);
    test::StubHttpServer stub;
    QVERIFY(stub.listen());
    stub.setReply(status, conversationsEnvelope(data));
    test::ServicesTestConfig::pointAt(stub.baseUrl());
    // Two dots, because a screen may show several and one announcement has to reach them all.
    RedCircle first, second;
    first.setActive(before);
    second.setActive(before);
    NotificationsTeachersManager manager;
    manager.complete();
    manager.GenerateMessageHistory();
    // Answered by the stub and read by the client.
    QVERIFY(platform_->waitFor([&] { return stub.answered == 1 && WebClient::inFlight() == 0; }));
    platform_->tick(5);
    QCOMPARE(first.active(), after);
    QCOMPARE(second.active(), after);
}

void TestManagement::recreatedDotHearsTheNextAnswerOnce() {
    auto dot = std::make_unique<RedCircle>();
    // The explicit reset destroys the first dot before the second is made. Assigning directly
    // would build the new one first and leave both alive for a moment.
    dot.reset();
    dot = std::make_unique<RedCircle>();
    int calls = 0;
    QObject::connect(dot.get(), &ViewObject::activeChanged, [&] { ++calls; });
    // Emitted by hand, without a backend. A leftover subscription of the destroyed dot or a double
    // one of the new dot would show up here, as the new dot must change once, from on to off.
    emit StaffUnreadEvent::instance()->onNotificationRedCircle(false);
    QCOMPARE(calls, 1);
    QVERIFY(!dot->active());
}

// In the second list an entry is marked when newMessage or seen is true; in the main list when
// newMessage is true or seen is false. So with newMessage false and seen true the same
// conversation is marked in the second list and unmarked in the main one. Titles differ too: the
// second list uses the receiver's name, the main list the title or, if that is empty, the first
// message's text.
void TestManagement::messageListsAndMarks_data() {
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<bool>("newMessage");
    QTest::addColumn<bool>("lastSeen");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<bool>("mark");
    // The second list reads the last message's `seen` the other way round from the main list.
    QTest::newRow("default, seen, nothing new: marked") << true << false << true << ""
                                                        << "Carolina Gómez" << true;
    QTest::newRow("default, not seen: unmarked") << true << false << false << ""
                                                 << "Carolina Gómez" << false;
    QTest::newRow("default, new: marked") << true << true << false << ""
                                          << "Carolina Gómez" << true;
    QTest::newRow("default with a title: the family's name") << true << false << false << "Reunión"
                                                             << "Carolina Gómez" << false;
    QTest::newRow("main, seen, nothing new: unmarked") << false << false << true << "Reunión"
                                                       << "Reunión" << false;
    QTest::newRow("main, not seen: marked") << false << false << false << "Reunión"
                                            << "Reunión" << true;
    QTest::newRow("main, new and seen: marked") << false << true << true << "Reunión"
                                                << "Reunión" << true;
    QTest::newRow("main, empty title: the first message's text") << false << false << true << ""
                                                                 << "¿Cómo está Sofía?" << false;
}

void TestManagement::messageListsAndMarks() {
    QFETCH(bool, isDefault);
    QFETCH(bool, newMessage);
    QFETCH(bool, lastSeen);
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    QFETCH(bool, mark);
    // Gives the bare JSON words, without quotes, so the client reads real booleans.
    const auto flag = [](bool value) { return value ? QByteArray("true") : QByteArray("false"); };
    test::StubHttpServer stub;
    QVERIFY(stub.listen());
    stub.setReply(200,
                  conversationsEnvelope(
                      R"({"generalConversations":[{"id":7,"isDefault":)" + flag(isDefault) +
                      R"(,"newMessage":)" + flag(newMessage) + R"(,"title":")" + title.toUtf8() +
                      R"(","initialMessage":{"text":"¿Cómo está Sofía?","receiverId":41,)"
                      R"("receiverName":"Carolina Gómez"},"lastMessage":{"seen":)" +
                      flag(lastSeen) + "}}]}"));
    test::ServicesTestConfig::pointAt(stub.baseUrl());
    MessageScene scene;
    // Attached before the build, since the second list must be handed over once per build even
    // when it ends up empty, as it does in the main-list rows.
    QSignalSpy handedOver(&scene.defaultList, &HistoryList::historyElementsChanged);
    QVERIFY(buildMessages(scene));
    QCOMPARE(handedOver.count(), 1);
    // The isDefault flag decides the container; the other one has to stay empty, so no
    // conversation appears twice.
    const Container& shownIn = isDefault ? scene.defaultEntries : scene.entries;
    const Container& other = isDefault ? scene.entries : scene.defaultEntries;
    QCOMPARE(MessageScene::titlesOf(shownIn), QStringList{shownTitle});
    QCOMPARE(other.count(), 0);
    HistoryListElementPrefab* entry = shownIn.itemsOf<HistoryListElementPrefab>().first();
    QCOMPARE(entry->isRedCircleActive(), mark);
    // An entry carries two ids: elementID() is the conversation, 7 here, and Id() is the receiving
    // user, 41. Mixing them up would open or look up the wrong thing.
    QCOMPARE(entry->elementID(), 7);
    QCOMPARE(entry->Id(), 41);
    // Only entries of the second list carry a receiver component; main-list entries return null.
    QCOMPARE(entry->userReceiverObject() != nullptr, isDefault);
    const HistoryList& list = isDefault ? scene.defaultList : scene.list;
    QCOMPARE(list.GetInstatiatedHistoryElements(), QList<HistoryListElementPrefab*>{entry});
}

void TestManagement::messageHistoryListsDefaultsApartWithTheirFamilies() {
    MessageScene scene;
    QVERIFY(buildMessages(scene));
    QStringList defaults = MessageScene::titlesOf(scene.defaultEntries);
    // Sorted because the order of the backend's answer is not what this case is about.
    defaults.sort();
    QCOMPARE(defaults, QStringList({"Andrea Rojas", "Carolina Gómez"}));
    const QStringList main = MessageScene::titlesOf(scene.entries);
    for (const char* title : {"Salida al museo", "Reunión de apoderados", "Retiro anticipado"})
        QVERIFY2(main.contains(title), qPrintable(main.join('|')));
    // No main entry may be left blank, since an untitled conversation falls back to its first
    // message.
    QVERIFY(!main.contains(QString()));
    // A family's unread answer marks it; the teacher's own last message does not.
    QVERIFY(scene.entryTitled(scene.entries, "Retiro anticipado")->isRedCircleActive());
    QVERIFY(scene.entryTitled(scene.entries, "Salida al museo")->isRedCircleActive());
    QVERIFY(!scene.entryTitled(scene.entries, "Reunión de apoderados")->isRedCircleActive());
    // Each default entry carries its family's user id.
    QSet<int> families;
    for (HistoryListElementPrefab* entry : scene.defaultList.GetInstatiatedHistoryElements())
        families.insert(entry->Id());
    QCOMPARE(families.size(), 2);
    QVERIFY(!families.contains(0));
    QCOMPARE(scene.list.GetInstatiatedHistoryElements().size(), main.size());
}

void TestManagement::conversationShowsDetailsReceiversAndTheFirstUsersThread() {
    // Sent to a group of two families and one more family: three receiving users.
    WebForm form;
    form.addField("FirstMessage", "Mañana pintamos con las manos: traigan ropa vieja.");
    form.addField("ConversationTitle", "Pintura con las manos");
    form.addField("CreationTicks", QString::number(Ticks::fromLocal(QDateTime::currentDateTime())));
    // Mixes the two kinds of receiver: a group by name with an empty user id, and a single user by
    // id with an empty group name.
    form.addField("RecieversJson", R"({"Recievers":[{"GroupName":"Taller de música","UserId":""},)"
                                   R"({"GroupName":"","UserId":"1"}]})");
    QVERIFY(answer<bool>(*platform_, WebServicesUtility::GetFormPostWebRequest(
                                         GameServices::createConversation, form)));

    MessageScene scene;
    QVERIFY(buildMessages(scene));
    HistoryListElementPrefab* entry = scene.entryTitled(scene.entries, "Pintura con las manos");
    QVERIFY(entry);
    QVERIFY(showDetails(scene, entry));
    QVERIFY(entry->selected());
    const QStringList lines = scene.detailsText.text().split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], "ID de la conversacion: " + QString::number(entry->elementID()));
    // "Fecha: " has seven characters, so mid(7) leaves the date. It is only parsed, not compared,
    // because the conversation was created during this run.
    QVERIFY2(QDateTime::fromString(lines[1].mid(7), Qt::ISODate).isValid() &&
                 lines[1].startsWith("Fecha: "),
             qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral("Cantidad de usuarios : 3"));
    // The receivers panel names what was addressed, one group and one user, whereas the elements
    // below expand the group, giving three users from two lines.
    QCOMPARE(scene.receiversText.text(), QStringLiteral("Taller de música\nCarolina Gómez\n"));
    QStringList names = scene.receiverNames();
    names.sort();
    QCOMPARE(names, QStringList({"Andrea Rojas", "Carolina Gómez", "Jorge Pérez"}));
    const auto users = scene.manager.receiversInstantiated();
    QCOMPARE(users.size(), 3);
    // The manager's record must match the container in order as well, because the first user
    // decides which thread opens.
    QCOMPARE(users, scene.receiverElements.itemsOf<MessageUserReceiverObject>());
    // The entry's id is the first user's conversation, and another user of the same message has a
    // separate one.
    QCOMPARE(users[0]->conversationId(), entry->elementID());
    QVERIFY(users[1]->conversationId() != users[0]->conversationId());
    // The thread shows the first user's conversation.
    QVERIFY(scene.thread.isOpen());
    QCOMPARE(scene.thread.ActiveConversation(), users[0]->conversationId());
    // The messages arrive after the thread opens, so they need their own wait. A new conversation
    // holds just the message sent above.
    QVERIFY(platform_->waitFor([&] { return scene.thread.instantiatedMessages().size() == 1; }));
}

void TestManagement::receivingUserOpensItsThreadAndRefreshesListsAndDot() {
    MessageScene scene;
    RedCircle dot;
    dot.setActive(false);
    QVERIFY(buildMessages(scene));
    const QStringList titles = MessageScene::titlesOf(scene.entries);
    QVERIFY(showDetails(scene, scene.entryTitled(scene.entries, "Salida al museo")));
    const QString details = scene.detailsText.text();
    QVERIFY(details.endsWith("Cantidad de usuarios : 2"));
    const auto users = scene.manager.receiversInstantiated();
    QCOMPARE(users.size(), 2);
    // Taken after the first build so that only the requests caused by the tap are counted.
    const int before = backend_->received("getMessageListManagement").size();

    QSignalSpy built(&scene.manager, &TechaerMessageManager::historyBuilt);
    // The second user is tapped because the first user's thread is already open after
    // showDetails(); a change of conversation is therefore visible at once.
    users[1]->OnClick();
    QCOMPARE(scene.thread.ActiveConversation(), users[1]->conversationId());
    // Both lists are rebuilt and the unread check runs: two list requests.
    QVERIFY(platform_->waitFor([&] {
        // Waiting for the rebuilt list alone would not do: the unread check sends its own request
        // and may finish later.
        return built.count() == 1 &&
               backend_->received("getMessageListManagement").size() == before + 2;
    }));
    QVERIFY(platform_->waitFor([&] { return dot.active(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The rebuild must give the same entries in the same order, with the replaced ones gone after
    // the flush.
    QCOMPARE(MessageScene::titlesOf(scene.entries), titles);
    // The details and the receiving users stay.
    QCOMPARE(scene.detailsText.text(), details);
    // Compares pointers, so the user elements must be the same objects and not equal copies.
    QCOMPARE(scene.manager.receiversInstantiated(), users);
    QVERIFY(platform_->waitFor([&] {
        // The query has to name the tapped user's conversation, not the id of the list entry.
        return requestsFor("openConversation",
                           "conversationID=" + QString::number(users[1]->conversationId())) > 0;
    }));
}

void TestManagement::defaultListShownOpensEveryUsersThreadEndingOnTheFirst() {
    MessageScene scene;
    QVERIFY(buildMessages(scene));
    const QStringList titles = MessageScene::titlesOf(scene.entries);
    HistoryListElementPrefab* museum = scene.entryTitled(scene.entries, "Salida al museo");
    // Reads the expected users straight from the backend, so the order of opened threads is
    // checked against the data and not against the manager's own state.
    const auto info =
        fetch<ConversationDetailsData>(*platform_, GameServices::getSingleConversationInfo,
                                       {{"CONVERSATIONID", QString::number(museum->elementID())}});
    QVERIFY(info && info->details.size() == 1 && info->details[0].usersRecievers.size() == 2);
    const QList<UserRecievers> users = info->details[0].usersRecievers;
    // Counted before the second list is switched on, as the baseline for the requests the taps
    // cause.
    const int lists = backend_->received("getMessageListManagement").size();

    QList<int> opened;
    // Records the conversation at every change, since the final state alone would not show that
    // the second user's thread was opened in between.
    connect(&scene.thread, &ConversationMessagesPanel::activeConversationChanged,
            [&] { opened << scene.thread.ActiveConversation(); });
    // Switched on only after the build, so the list itself is filled as usual and just the
    // handling of the tap differs.
    scene.defaultListRoot.setActive(true);
    QVERIFY(showDetails(scene, museum));
    // No element is made: the template's receiver component took each user's tap in turn.
    QCOMPARE(scene.receiverElements.count(), 0);
    // With two users the same pointer appears twice, because no separate elements exist on this
    // path.
    QCOMPARE(scene.manager.receiversInstantiated(),
             QList<MessageUserReceiverObject*>({scene.variantReceiver, scene.variantReceiver}));
    // Each tap opened its user's thread, and the first user's thread was opened last.
    QCOMPARE(opened, QList<int>({users[0].conversationId, users[1].conversationId,
                                 users[0].conversationId}));
    QVERIFY(scene.thread.isOpen());
    QCOMPARE(scene.thread.ActiveConversation(), users[0].conversationId);
    // Each tap checked the unread dot and rebuilt the lists (the second build replacing the first).
    QVERIFY(platform_->waitFor([&] {
        // A lower bound: two unread checks and the surviving build make three, and the replaced
        // build may have sent a request of its own. No request in flight means that no later
        // answer can change the lists.
        return backend_->received("getMessageListManagement").size() >= lists + 3 &&
               WebClient::inFlight() == 0;
    }));
    platform_->tick(3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Two rebuilds in a row leave one list.
    QCOMPARE(MessageScene::titlesOf(scene.entries), titles);

    // A build that drops the details removes the users but keeps the template's component.
    scene.manager.GenerateMessageHistory(true);
    // The template's component was listed as an instantiated receiver twice, so a removal that
    // deleted every listed object would destroy it. The flush makes such a deletion take effect
    // before the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(scene.manager.receiversInstantiated().isEmpty());
    QCOMPARE(scene.variant.findUserReceiverObject(), scene.variantReceiver);
    QVERIFY(scene.detailsText.text().isEmpty());
}

void TestManagement::rebuildWithDeleteInfoRemovesDetailsAndUsers() {
    MessageScene scene;
    QVERIFY(buildMessages(scene));
    QVERIFY(showDetails(scene, scene.entryTitled(scene.entries, "Salida al museo")));
    QVERIFY(!scene.receiversText.text().isEmpty());
    QCOMPARE(scene.receiverElements.count(), 2);
    // Without deleteInfo everything shown stays.
    scene.manager.GenerateMessageHistory(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(scene.receiverElements.count(), 2);
    // Starts while the previous build is still waiting for its answer, and takes its place. No
    // network answer is handled before the checks below, so details and users are cleared by the
    // call itself and not when the new list arrives.
    scene.manager.GenerateMessageHistory(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(scene.receiverElements.count(), 0);
    QVERIFY(scene.detailsText.text().isEmpty());
    QVERIFY(scene.receiversText.text().isEmpty());
    QSignalSpy built(&scene.manager, &TechaerMessageManager::historyBuilt);
    // Two builds were started, but the spy must see one finished build, the second.
    QVERIFY(platform_->waitFor([&] { return built.count() == 1; }));
    QCOMPARE(built.count(), 1);
}

void TestManagement::detailsDuringABuildLeaveTheListsFilled() {
    MessageScene scene;
    QVERIFY(buildMessages(scene));
    const QStringList titles = MessageScene::titlesOf(scene.entries);
    const int museum = scene.entryTitled(scene.entries, "Salida al museo")->elementID();
    backend_->server().setDelay("getMessageListManagement", 300);
    QSignalSpy built(&scene.manager, &TechaerMessageManager::historyBuilt);
    scene.manager.GenerateMessageHistory(false);
    scene.manager.ShowInfoPanelData(museum);
    backend_->server().setDelay("getMessageListManagement", 0);
    QVERIFY(platform_->waitFor([&] { return built.count() == 1 && !scene.manager.loading(); }));
    // Every request that reached the server has been answered and handled, the delayed build's
    // too (how many builds the details' receivers ask for depends on when the answers come).
    const int settled =
        settledAnswers(*platform_, *backend_, static_cast<int>(backend_->received().size()));
    QCOMPARE(settled, static_cast<int>(backend_->received().size()));
    QCOMPARE(built.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(MessageScene::titlesOf(scene.entries), titles);
    QVERIFY(scene.detailsText.text().endsWith("Cantidad de usuarios : 2"));
}

// The unknown id has to do nothing at all, as opposed to showing the first or last entry.
void TestManagement::parentsConversationFoundByTheParentsId_data() {
    QTest::addColumn<bool>("known");
    QTest::newRow("a family of the list") << true;
    QTest::newRow("no entry carries the id") << false;
}

void TestManagement::parentsConversationFoundByTheParentsId() {
    QFETCH(bool, known);
    MessageScene scene;
    GetMessagesFromStudentList lookup;
    lookup.setHistoryList(&scene.defaultList);
    lookup.complete();
    // Nothing to walk before the history is built.
    lookup.GetConversationIDFromHistoryList(1);
    QVERIFY(buildMessages(scene));
    HistoryListElementPrefab* family = scene.entryTitled(scene.defaultEntries, "Andrea Rojas");
    QVERIFY(family && family->Id() > 0);
    lookup.GetConversationIDFromHistoryList(known ? family->Id() : 999999);
    QSignalSpy shown(&scene.manager, &TechaerMessageManager::detailsShown);
    if (known) {
        QVERIFY(platform_->waitFor([&] { return shown.count() == 1; }));
        QCOMPARE(backend_->received("getSingleConversationInfo").size(), 1);
        QCOMPARE(
            requestsFor("getSingleConversationInfo", "id=" + QString::number(family->elementID())),
            1);
        QVERIFY(scene.detailsText.text().endsWith("Cantidad de usuarios : 1"));
        QCOMPARE(scene.receiverNames(), QStringList{"Andrea Rojas"});
        QCOMPARE(scene.thread.ActiveConversation(), family->elementID());
    } else {
        // Only the build was answered, and nothing else was sent.
        QCOMPARE(settledAnswers(*platform_, *backend_, 1), 1);
        QVERIFY(backend_->received("getSingleConversationInfo").isEmpty());
        QVERIFY(!scene.thread.isOpen());
    }
}

// Supplies main() with an application object and runs the private slots in their declared order,
// each once per row of its _data function. The class is declared in a source file, so its
// generated meta-object code is included below.
QTEST_MAIN(TestManagement)
#include "tst_management.moc"
