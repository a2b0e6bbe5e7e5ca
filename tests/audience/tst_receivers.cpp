// Filters and receivers against the real demo server: the filters loaded once in both modes, the
// receivers request and its body, receivers told apart by who they are, the four moves, the
// receivers JSON, an older answer that must not win, and a family token refused.

#include <QCoreApplication>
#include <QTest>
#include <nlohmann/json.hpp>

#include "DemoBackend.h"
#include "FiltersScene.h"
#include "LogRecorder.h"
#include "ServicesTestConfig.h"
#include "SettledAnswers.h"
#include "StubHttpServer.h"
#include "TestPlatform.h"
#include "audience/FilteredStudentList.h"
#include "audience/RemoteReceiversData.h"
#include "audience/TeacherFiltersManager.h"
#include "runtime/Awaitables.h"
#include "services/Call.h"
#include "services/SessionToken.h"

using namespace jardin;
using namespace jardin::test;
using FilterType = TeacherFiltersManager::FilterType;

namespace {

constexpr const char* kStaff = "maestra.ana@jardin.demo";
constexpr const char* kFamily = "familia.gomez@jardin.demo";
// Order matters: toggles and drop-down options are compared with this list position by position,
// and tests use its indexes, such as 1 for "Sala Verde", 4 for "Taller de música" and 6 for
// "Personal".
const QStringList kFilters = {"Sala Amarilla",  "Sala Verde",       "Centro de padres",
                              "Equipo docente", "Taller de música", "Familias",
                              "Personal"};

// A null receiver means every object of this thread. Deferred deletions otherwise wait for an
// event loop, so a container could still count entries that are already on their way out.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A student list that counts how often its filtering task ran.
class CountingStudentList : public Component, public FilteredStudentList {
  public:
    int runs = 0;
    // The co_return makes this a coroutine that ends without awaiting anything, so the counter is
    // its only effect.
    Routine GetStudents() override {
        ++runs;
        co_return;
    }
};

// Keeps the list's own order, because the tests check where an entry lands as well as whether it
// is there.
QStringList names(const ReceiversList& list) {
    QStringList out;
    for (const ReceiverObject* entry : list.GetReceiverObjectsAssigned())
        out << entry->receiverNameTMP()->text();
    return out;
}

// Compares the shown label, which can carry a course in brackets, and not the name in the data.
// Gives the first match, or null when no entry has that label.
ReceiverObject* entryNamed(const ReceiversList& list, const QString& name) {
    for (ReceiverObject* entry : list.GetReceiverObjectsAssigned())
        if (entry->receiverNameTMP()->text() == name)
            return entry;
    return nullptr;
}

}  // namespace

class ReceiversTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void filtersAreLoadedOnceAsToggles();
    void filtersBecomeDropdownOptions();
    void filtersThatCameWithErrorsAreShown();
    void requestBodyHoldsTheChosenFilters_data();
    void requestBodyHoldsTheChosenFilters();
    void dropdownSendsTheChosenOption_data();
    void dropdownSendsTheChosenOption();
    void receiversAreToldApartByWhoTheyAre();
    void movesKeepOrder();
    void receiversJsonOfTheSelectedList();
    void receiversJsonTable_data();
    void receiversJsonTable();
    void refreshEmptiesTheSelectedList();
    void failedRefreshLeavesTheLists_data();
    void failedRefreshLeavesTheLists();
    void newerRequestAbandonsTheOlder();
    void redDotsOfTheOpenDropdown();
    void familyTokenIsRefused();
    void serverRefusesAWrongBody_data();
    void serverRefusesAWrongBody();

  private:
    // Seven is the length of kFilters. The manager's list is filled in both modes, so this also
    // works for a drop-down scene, where no toggles are shown.
    bool waitForFilters(FiltersScene& scene) {
        return platform_->waitFor([&] { return scene.manager.GetFilterList().size() == 7; });
    }
    // Counts the requests before clicking, so one from an earlier refresh can't satisfy the wait:
    // with one already received, it waits for the second. The icon must also be off, since a
    // request that has arrived may not be answered yet. A failed answer returns true as well, as
    // long as the icon goes off.
    bool refresh(FiltersScene& scene) {
        const int before = static_cast<int>(backend_->received("getReceiversByFilter").size());
        scene.manager.OnRefreshListClicked();
        return platform_->waitFor([&] {
            return backend_->received("getReceiversByFilter").size() > before &&
                   !scene.loading.active();
        });
    }

    // What the next receivers request carries: a stub stands in for the backend for that one
    // request (the demo server does not keep bodies) and answers no receivers.
    QByteArray sentReceiversRequest(FiltersScene& scene, test::StubHttpServer::Request* request) {
        test::StubHttpServer stub;
        if (!stub.listen())
            return {};
        // A well-formed envelope with an empty filter list, so the manager's request ends
        // normally.
        stub.setReply(200, R"({"operations":[{"dataType":"FilterServiceData","errors":[],)"
                           R"("data":{"filters":[]}}]})");
        test::ServicesTestConfig::pointAt(stub.baseUrl());
        scene.manager.OnRefreshListClicked();
        const bool sent = platform_->waitFor([&] { return stub.answered > 0; });
        // Points back before the result is looked at, so later requests reach the demo server even
        // when the wait timed out.
        test::ServicesTestConfig::pointAt(backend_->baseUrl());
        if (!sent)
            return {};
        // The stub dies on return, so the caller gets a copy. Callers that need only the body pass
        // null.
        if (request)
            *request = stub.requests.last();
        return stub.requests.last().body;
    }

    // Made anew for each test by init() and dropped by cleanup(), while the backend below is
    // shared by the whole run. Hooks and recorded requests therefore have to be cleared between
    // tests.
    std::unique_ptr<test::TestPlatform> platform_;
    std::unique_ptr<test::DemoBackend> backend_;
};

void ReceiversTest::initTestCase() {
    backend_ = std::make_unique<test::DemoBackend>();
    // A failure here makes Qt Test skip all the test functions, so none of them runs without a
    // server.
    QVERIFY(backend_->start());
}

void ReceiversTest::cleanupTestCase() {
    backend_.reset();
}

void ReceiversTest::init() {
    platform_ = std::make_unique<test::TestPlatform>();
    // Failures and delays set by a test stay on the shared server until this call. The recorded
    // requests are cleared too, so exact counts, such as a single getFilters, start from zero.
    backend_->server().clearHooks();
    backend_->server().clearReceivedRequests();
    // Signs in for every test, because one of them switches to the family account and leaves it
    // signed in.
    QVERIFY(backend_->signIn(kStaff));
}

void ReceiversTest::cleanup() {
    // Pending deletions are carried out while the platform still exists, so the order of these two
    // steps matters.
    flushDeletes();
    platform_.reset();
}

void ReceiversTest::filtersAreLoadedOnceAsToggles() {
    FiltersScene scene;
    // Completing the manager in the scene's constructor already starts the load, so the icon is on
    // before any wait.
    QVERIFY(scene.loading.active());
    QVERIFY(waitForFilters(scene));
    QVERIFY(!scene.loading.active());
    QStringList shown;
    for (FilterTogleObject* toggle : scene.toggles.itemsOf<FilterTogleObject>()) {
        shown << toggle->filterNameTMP()->text();
        QVERIFY(!toggle->toggleIsOn());
        // A toggle that is off gives no filter name. The same call gives "Sala Verde" further
        // down, once that toggle is on.
        QVERIFY(!toggle->GetFilterName());
        // The filter data carries the instance id of its own toggle, and that id is later sent in
        // the receivers request.
        QCOMPARE(toggle->GetFilterData().filterTogle->instanceID, toggle->instanceID());
    }
    QCOMPARE(shown, kFilters);
    // Compares pointers, so the manager must list the very objects shown in the container, in the
    // same order.
    QCOMPARE(scene.manager.GetFilterList(), scene.toggles.itemsOf<FilterTogleObject>());
    scene.filter("Sala Verde")->filterToggle()->setIsOn(true);
    QCOMPARE(scene.filter("Sala Verde")->GetFilterName().value_or(QString()),
             QString("Sala Verde"));

    // Two refreshes follow the load, and the count of getFilters below must still be one:
    // refreshing asks for receivers and leaves the filters as they are.
    QVERIFY(refresh(scene));
    QVERIFY(refresh(scene));
    QCOMPARE(backend_->received("getFilters").size(), 1);
    const auto request = backend_->received("getFilters").first();
    QCOMPARE(request.method, std::string("GET"));
    QCOMPARE(request.authScheme, std::string("Bearer"));
    QCOMPARE(request.user, std::string(kStaff));
}

void ReceiversTest::filtersBecomeDropdownOptions() {
    FiltersScene scene(FilterType::DROPDOWN);
    QVERIFY(waitForFilters(scene));
    QCOMPARE(scene.dropdown.options(), kFilters);
    // The filters are not shown in drop-down mode.
    QCOMPARE(scene.toggles.count(), 0);
    // The manager still keeps one object per filter although the toggles container is empty.
    // Requests and red dots in this mode rely on that list.
    QCOMPARE(scene.manager.GetFilterList().size(), kFilters.size());
}

void ReceiversTest::filtersThatCameWithErrorsAreShown() {
    // An answer the demo server never gives: errors and data together.
    test::StubHttpServer stub;
    // The stub must listen and be pointed at before the scene is built, because building the scene
    // sends the filters request.
    QVERIFY(stub.listen());
    stub.setReply(200, R"({"operations":[{"dataType":"FilterServiceData",)"
                       R"("errors":[{"message":"Filtros incompletos","id":1}],)"
                       R"("data":{"filters":[{"key":"course","value":"Sala Azul","id":5}]}}]})");
    test::ServicesTestConfig::pointAt(stub.baseUrl());
    // A destructor restores the address, because a failing QVERIFY returns from the test at once
    // and would skip a plain call at the end. Being declared after the stub, it runs before the
    // stub is destroyed.
    struct PointBack {
        QString url;
        ~PointBack() { test::ServicesTestConfig::pointAt(url); }
    } pointBack{backend_->baseUrl()};

    test::LogRecorder log;
    FiltersScene scene;
    // Both halves of the answer must be used: the error reaches the log, and the one filter sent
    // beside it still becomes a toggle.
    QVERIFY(platform_->waitFor([&] { return log.contains("Error: Filtros incompletos"); }));
    QVERIFY(platform_->waitFor([&] { return scene.manager.GetFilterList().size() == 1; }));
    QCOMPARE(scene.manager.GetFilterList().first()->GetName(), QString("Sala Azul"));
    QCOMPARE(stub.requests.first().target, QByteArray("/api/filters"));
}

void ReceiversTest::requestBodyHoldsTheChosenFilters_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::newRow("none") << QStringList();
    QTest::newRow("one") << QStringList{"Sala Verde"};
    // The names are given in the reverse of the filter order. The body must follow the toggles, so
    // "Sala Amarilla" is sent before "Personal".
    QTest::newRow("toggle order") << QStringList{"Personal", "Sala Amarilla"};
}

void ReceiversTest::requestBodyHoldsTheChosenFilters() {
    QFETCH(QStringList, chosen);
    FiltersScene scene;
    QVERIFY(waitForFilters(scene));
    scene.choose(chosen);
    test::StubHttpServer::Request request;
    const QByteArray body = sentReceiversRequest(scene, &request);

    QString expected = "{\"filters\":[";
    bool first = true;
    for (FilterTogleObject* toggle : scene.manager.GetFilterList()) {
        if (!chosen.contains(toggle->GetName()))
            continue;
        const FilterData& data = toggle->GetFilterData();
        expected += QStringLiteral(
                        "%1{\"key\":\"%2\",\"value\":\"%3\",\"id\":%4,"
                        "\"filterTogle\":{\"instanceID\":%5}}")
                        .arg(first ? "" : ",", data.key, data.value)
                        .arg(data.id)
                        .arg(toggle->instanceID());
        first = false;
    }
    expected += "]}";
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.header("Content-Type").value_or(QByteArray()), QByteArray("application/json"));
    QCOMPARE(QString::fromUtf8(request.header("Authorization").value_or(QByteArray())),
             "Bearer " + SessionToken::value());
    QCOMPARE(QString::fromUtf8(body), expected);
}

void ReceiversTest::dropdownSendsTheChosenOption_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("sent");
    // The option is an index into kFilters, so 1 is "Sala Verde" and 6 is "Personal". Index 9 lies
    // past the seven filters, and its empty text marks the row that must send no filter.
    QTest::newRow("second") << 1 << "Sala Verde";
    QTest::newRow("last") << 6 << "Personal";
    QTest::newRow("beyond the filters") << 9 << QString();
}

void ReceiversTest::dropdownSendsTheChosenOption() {
    QFETCH(int, option);
    QFETCH(QString, sent);
    FiltersScene scene(FilterType::DROPDOWN);
    CountingStudentList students;
    QVERIFY(waitForFilters(scene));
    scene.dropdown.setValue(option);
    const auto body =
        nlohmann::ordered_json::parse(sentReceiversRequest(scene, nullptr).toStdString());
    if (sent.isEmpty()) {
        QCOMPARE(body.dump(), std::string(R"({"filters":[]})"));
        QCOMPARE(scene.manager.currentFilterId(), 0);
    } else {
        QCOMPARE(body["filters"].size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(body["filters"][0]["value"]), sent);
        // Exactly the record's members, in its order.
        std::vector<std::string> keys;
        for (const auto& [key, value] : body["filters"][0].items())
            keys.push_back(key);
        QCOMPARE(keys, (std::vector<std::string>{"key", "value", "id", "filterTogle"}));
        QCOMPARE(scene.manager.currentFilterId(), option);
    }
    QCOMPARE(students.runs, 1);
}

void ReceiversTest::receiversAreToldApartByWhoTheyAre() {
    FiltersScene scene;
    QVERIFY(waitForFilters(scene));

    // Every family: two of them are called Andrea Rojas, and both can be chosen.
    scene.choose({"Familias"});
    QVERIFY(refresh(scene));
    QCOMPARE(names(scene.available),
             (QStringList{"Andrea Rojas (Sala Amarilla)", "Andrea Rojas (Sala Verde)",
                          "Carolina Gómez", "Jorge Pérez", "Marta Vidal"}));
    const auto entries = scene.available.GetReceiverObjectsAssigned();
    QCOMPARE(entries[0]->GetReceiversData().value, QString("Andrea Rojas"));
    QVERIFY(entries[0]->GetReceiversData().id != entries[1]->GetReceiversData().id);

    // Both courses: the Gómez family, with a child in each, comes once.
    scene.choose({"Sala Amarilla", "Sala Verde"});
    QVERIFY(refresh(scene));
    QCOMPARE(names(scene.available), (QStringList{"Andrea Rojas (Sala Amarilla)", "Carolina Gómez",
                                                  "Jorge Pérez", "Andrea Rojas (Sala Verde)"}));
    QCOMPARE(scene.manager.receiverObjectsInstantiated()->size(), 4);

    // A group and people together.
    scene.choose({"Equipo docente", "Personal"});
    QVERIFY(refresh(scene));
    QCOMPARE(names(scene.available),
             (QStringList{"Equipo docente", "Ana Fernández", "Luis Martínez"}));
    QCOMPARE(scene.available.GetReceiverObjectsAssigned().first()->kind(), QString("group"));
}

void ReceiversTest::movesKeepOrder() {
    FiltersScene scene;
    QVERIFY(waitForFilters(scene));
    // Only one Andrea Rojas is fetched here, so her label has no course in brackets, unlike in the
    // test above.
    scene.choose({"Sala Amarilla", "Equipo docente"});
    QVERIFY(refresh(scene));
    const QStringList all{"Andrea Rojas", "Carolina Gómez", "Jorge Pérez", "Equipo docente"};
    QCOMPARE(names(scene.available), all);

    // Nothing highlighted: nothing moves.
    scene.manager.SelectReceivers();
    QCOMPARE(names(scene.selected), QStringList());

    // The pointer is kept and used again after the move: the entry itself changes lists and is not
    // replaced by a copy.
    ReceiverObject* perez = entryNamed(scene.available, "Jorge Pérez");
    perez->OnReceiverClicked();
    QVERIFY(perez->IsSelected());
    QVERIFY(perez->selectedBG()->active());
    QCOMPARE(perez->receiverNameTMP()->color(), perez->textColorIfSelected());
    entryNamed(scene.available, "Carolina Gómez")->OnReceiverClicked();
    entryNamed(scene.available, "Equipo docente")->OnReceiverClicked();
    entryNamed(scene.available, "Equipo docente")->OnReceiverClicked();  // and off again
    // Pérez was clicked before Gómez, but they arrive in the order of the list they left. The
    // entry clicked twice is no longer highlighted and stays behind.
    scene.manager.SelectReceivers();
    QCOMPARE(names(scene.selected), (QStringList{"Carolina Gómez", "Jorge Pérez"}));
    QCOMPARE(names(scene.available), (QStringList{"Andrea Rojas", "Equipo docente"}));
    // Moving clears the highlight, its background and its text colour, so an entry can't be moved
    // back by accident with the next click on the opposite button.
    QVERIFY(!perez->IsSelected());
    QVERIFY(!perez->selectedBG()->active());
    QCOMPARE(perez->receiverNameTMP()->color(), perez->textColorIfNotSelected());

    entryNamed(scene.available, "Andrea Rojas")->OnReceiverClicked();
    scene.manager.SelectReceivers();
    // Entries that arrive go to the end and are not sorted in: Andrea Rojas headed the available
    // list and comes last here.
    QCOMPARE(names(scene.selected), (QStringList{"Carolina Gómez", "Jorge Pérez", "Andrea Rojas"}));

    entryNamed(scene.selected, "Carolina Gómez")->OnReceiverClicked();
    scene.manager.DeselectReceivers();
    // The same rule holds on the way back, so Carolina Gómez now follows "Equipo docente".
    QCOMPARE(names(scene.available), (QStringList{"Equipo docente", "Carolina Gómez"}));
    QCOMPARE(names(scene.selected), (QStringList{"Jorge Pérez", "Andrea Rojas"}));

    // Highlights in the other list do not move with "all".
    entryNamed(scene.available, "Equipo docente")->OnReceiverClicked();
    scene.manager.DeselectAllReceivers();
    QCOMPARE(names(scene.available),
             (QStringList{"Equipo docente", "Carolina Gómez", "Jorge Pérez", "Andrea Rojas"}));
    QVERIFY(entryNamed(scene.available, "Equipo docente")->IsSelected());
    // Takes highlighted and plain entries alike, and the loop below checks that the highlight left
    // on "Equipo docente" is gone after the move.
    scene.manager.SelectAllReceivers();
    QCOMPARE(names(scene.selected),
             (QStringList{"Equipo docente", "Carolina Gómez", "Jorge Pérez", "Andrea Rojas"}));
    QCOMPARE(names(scene.available), QStringList());
    for (const ReceiverObject* entry : scene.selected.GetReceiverObjectsAssigned())
        QVERIFY(!entry->IsSelected());
    // Counts the container's children, which shows that the entries really changed parent and that
    // no leftover stays beside them.
    QCOMPARE(scene.selectedEntries.count(), 4);
}

void ReceiversTest::receiversJsonOfTheSelectedList() {
    FiltersScene scene;
    QVERIFY(waitForFilters(scene));
    // The key is compared exactly as the code writes it, "Recievers". An empty list still gives
    // the key with an empty array.
    QCOMPARE(scene.selected.GetReceiversJSON(), QString(R"({"Recievers":[]})"));

    scene.choose({"Sala Verde", "Taller de música"});
    QVERIFY(refresh(scene));
    // The group is moved first and the rest after it, which puts the group at the head of the JSON
    // although it was fetched after the families.
    entryNamed(scene.available, "Taller de música")->OnReceiverClicked();
    scene.manager.SelectReceivers();
    scene.manager.SelectAllReceivers();
    const auto chosen = scene.selected.GetReceiverObjectsAssigned();
    QCOMPARE(chosen.size(), 3);
    // A group is written by its name with an empty UserId, a person by id with an empty GroupName.
    // The ids are read from the entries because the server assigns them.
    const QString expected =
        QStringLiteral(R"({"Recievers":[{"GroupName":"Taller de música","UserId":""},)"
                       R"({"GroupName":"","UserId":"%1"},{"GroupName":"","UserId":"%2"}]})")
            .arg(chosen[1]->GetReceiversData().id)
            .arg(chosen[2]->GetReceiversData().id);
    QCOMPARE(scene.selected.GetReceiversJSON(), expected);
}

void ReceiversTest::receiversJsonTable_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("written");
    QTest::newRow("user") << "user"
                          << "Ana" << 57 << R"({"GroupName":"","UserId":"57"})";
    QTest::newRow("group") << "group"
                           << "A" << 3 << R"({"GroupName":"A","UserId":""})";
    // The kind is matched with its exact case: "User" is not "user", so both fields stay empty. An
    // entry of an unknown kind is still written and not left out.
    QTest::newRow("User") << "User"
                          << "Ana" << 57 << R"({"GroupName":"","UserId":""})";
    QTest::newRow("course") << "course"
                            << "Sala" << 2 << R"({"GroupName":"","UserId":""})";
    QTest::newRow("no kind") << ""
                             << "" << 0 << R"({"GroupName":"","UserId":""})";
}

void ReceiversTest::receiversJsonTable() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, id);
    QFETCH(QString, written);
    Container entries;
    ReceiversList list;
    list.setReceiverElementsParent(&entries);
    entries.instantiate<ReceiverObject>()->InitReceiver(FilterData{key, value, id, {}});
    // An entry switched off is not part of the list.
    auto* hidden = entries.instantiate<ReceiverObject>();
    hidden->InitReceiver(FilterData{"user", "Oculto", 99, {}});
    hidden->setActive(false);
    QCOMPARE(list.GetReceiversJSON(), QStringLiteral(R"({"Recievers":[%1]})").arg(written));
}

void ReceiversTest::refreshEmptiesTheSelectedList() {
    FiltersScene scene;
    QVERIFY(waitForFilters(scene));
    scene.choose({"Sala Verde"});
    QVERIFY(refresh(scene));
    scene.manager.SelectAllReceivers();
    // The two families of "Sala Verde", now all on the selected side, which the next refresh must
    // clear.
    QCOMPARE(scene.selected.GetReceiverObjectsAssigned().size(), 2);

    scene.choose({"Equipo docente"});
    QVERIFY(refresh(scene));
    // Entries dropped by the refresh may still be waiting for deletion, so the container is
    // counted only after they are gone.
    flushDeletes();
    QCOMPARE(scene.selectedEntries.count(), 0);
    QCOMPARE(names(scene.available), QStringList{"Equipo docente"});
}

void ReceiversTest::failedRefreshLeavesTheLists_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("malformed");
    // One row makes the server fail with a status, the other makes it answer with text that can't
    // be decoded.
    QTest::newRow("HTTP 500") << 500 << false;
    QTest::newRow("not JSON") << 0 << true;
}

void ReceiversTest::failedRefreshLeavesTheLists() {
    QFETCH(int, status);
    QFETCH(bool, malformed);
    FiltersScene scene;
    QVERIFY(waitForFilters(scene));
    scene.choose({"Sala Verde"});
    QVERIFY(refresh(scene));
    entryNamed(scene.available, "Carolina Gómez")->OnReceiverClicked();
    scene.manager.SelectReceivers();

    // Set only after a good refresh has filled the lists, so there is something to lose. The next
    // init() clears both hooks.
    backend_->server().setFailure("getReceiversByFilter", status);
    backend_->server().setMalformed("getReceiversByFilter", malformed);
    // A different filter is chosen, so an answer wrongly accepted would show other names than the
    // ones checked below.
    scene.choose({"Personal"});
    test::LogRecorder log;
    // True here means that the request arrived and the icon went off again, which must also happen
    // after a failure. The recorder was made just before, so the logged lines belong to this
    // refresh.
    QVERIFY(refresh(scene));
    QVERIFY(!log.lines().isEmpty());
    QCOMPARE(names(scene.available), QStringList{"Andrea Rojas"});
    QCOMPARE(names(scene.selected), QStringList{"Carolina Gómez"});
}

void ReceiversTest::newerRequestAbandonsTheOlder() {
    const int before = backend_->answered();
    FiltersScene scene;
    QVERIFY(waitForFilters(scene));
    backend_->server().setDelay("getReceiversByFilter", 1500);
    scene.choose({"Familias"});
    scene.manager.OnRefreshListClicked();
    QVERIFY(
        platform_->waitFor([&] { return backend_->received("getReceiversByFilter").size() == 1; }));
    backend_->server().setDelay("getReceiversByFilter", 0);
    scene.choose({"Equipo docente"});
    scene.manager.OnRefreshListClicked();
    QVERIFY(platform_->waitFor(
        [&] { return names(scene.available) == QStringList{"Equipo docente"}; }));
    QVERIFY(scene.loading.active() == false);

    // The older answer arrives and changes nothing: the server has answered the filters and both
    // lists, and the client has nothing in flight.
    QCOMPARE(test::settledAnswers(*platform_, *backend_, before + 3), before + 3);
    QCOMPARE(backend_->received("getReceiversByFilter").size(), 2);
    QCOMPARE(names(scene.available), QStringList{"Equipo docente"});
    QCOMPARE(scene.manager.receiverObjectsInstantiated()->size(), 1);
}

void ReceiversTest::redDotsOfTheOpenDropdown() {
    FiltersScene scene(FilterType::DROPDOWN);
    QVERIFY(waitForFilters(scene));
    const auto filters = scene.manager.GetFilterList();
    // Two ways to mark a filter: filter 1 has its own red circle switched on, while filter 4 is
    // pointed at a mark owned by someone else.
    filters[1]->redCircle()->setActive(true);
    ViewObject childMark;  // a mark the student list points a filter's red circle to
    childMark.setActive(true);
    filters[4]->setRedCircle(&childMark);

    // Opening builds one row per filter and copies the state of each red circle to the row's dot.
    scene.manager.OnSelectDropdown();
    const auto rows = scene.dropdownRows.itemsOf<FilterTogleObject>();
    QCOMPARE(rows.size(), kFilters.size());
    QList<bool> dots;
    for (const FilterTogleObject* row : rows)
        dots << row->redDot()->active();
    // Only positions 1 and 4 are lit, the two filters marked above.
    QCOMPARE(dots, (QList<bool>{false, true, false, false, true, false, false}));
    QCOMPARE(rows[4]->GetName(), QString("Taller de música"));

    // Opened again after the marks changed.
    childMark.setActive(false);
    scene.manager.OnSelectDropdown();
    // Indexes 4 and 1 still name the same filters, so the second opening must not add its rows
    // behind the old ones. The dot of filter 1 stays lit because its own circle was not touched.
    QVERIFY(!scene.dropdownRows.itemsOf<FilterTogleObject>()[4]->redDot()->active());
    QVERIFY(scene.dropdownRows.itemsOf<FilterTogleObject>()[1]->redDot()->active());
}

void ReceiversTest::familyTokenIsRefused() {
    // Replaces the staff session from init(), so every request below carries the family token.
    QVERIFY(backend_->signIn(kFamily));
    {
        test::LogRecorder log;
        FiltersScene scene;
        // Waits for the request to arrive, then for the icon to go off. Only then does an empty
        // filter list mean a refusal and not a load still under way.
        QVERIFY(platform_->waitFor([&] { return !backend_->received("getFilters").isEmpty(); }));
        QVERIFY(platform_->waitFor([&] { return !scene.loading.active(); }));
        QVERIFY(scene.manager.GetFilterList().isEmpty());
        QVERIFY(!log.lines().isEmpty());
    }
    // What the server answers: the envelope with its error.
    Routines routines;
    // Both stay empty until their call has finished. The calls run one after the other, so once
    // receivers has a value, filters has one too.
    std::optional<CallResult<FilterServiceData>> filters, receivers;
    // The closure outlives the routine: its captures live in it, not in the coroutine frame.
    const auto ask = [&]() -> Routine {
        filters = co_await call<FilterServiceData>(
            WebServicesUtility::GetGetWebRequest(GameServices::getFilters));
        receivers = co_await call<FilterServiceData>(WebServicesUtility::GetPostWebRequest(
            GameServices::getReceiversByFilter, QStringLiteral(R"({"filters":[]})"), true));
    };
    routines.start(ask());
    QVERIFY(platform_->waitFor([&] { return receivers.has_value(); }));
    // Loops over pointers so that both results are checked by the same lines without being copied.
    for (const auto* result : {&*filters, &*receivers}) {
        // An HTTP error still keeps the body, so the message can be decoded from the same envelope
        // as a normal answer.
        QCOMPARE(result->outcome, CallOutcome::HttpError);
        QCOMPARE(result->response.httpStatus, 403);
        const auto envelope =
            decodeJson<WebServiceOperation<FilterServiceData>>(result->response.body);
        QVERIFY(envelope && envelope->ErrorInOperation());
        QCOMPARE(envelope->operations->first().errors.first().message,
                 QString("Solo el personal del jardín puede hacerlo"));
    }
}

void ReceiversTest::serverRefusesAWrongBody_data() {
    QTest::addColumn<QString>("body");
    QTest::newRow("not JSON") << "filters=";
    QTest::newRow("other name") << R"({"filtros":[]})";
    // The id is required and must be a number: the next row gives it as the text "1" and is
    // refused as well.
    QTest::newRow("filter without id") << R"({"filters":[{"key":"course","value":"Sala Verde"}]})";
    QTest::newRow("id as text") << R"({"filters":[{"key":"course","id":"1"}]})";
}

void ReceiversTest::serverRefusesAWrongBody() {
    QFETCH(QString, body);
    Routines routines;
    std::optional<CallResult<FilterServiceData>> result;
    // Posts the text directly, because the manager builds its body from real filters and could not
    // send these.
    const auto ask = [&]() -> Routine {
        result = co_await call<FilterServiceData>(
            WebServicesUtility::GetPostWebRequest(GameServices::getReceiversByFilter, body, true));
    };
    routines.start(ask());
    QVERIFY(platform_->waitFor([&] { return result.has_value(); }));
    // The staff account is signed in, so the refusal concerns the body: 400 here, against 403 for
    // a family token.
    QCOMPARE(result->response.httpStatus, 400);
}

// A QCoreApplication is enough, since these tests open no window. The moc include below is needed
// because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(ReceiversTest)
#include "tst_receivers.moc"
