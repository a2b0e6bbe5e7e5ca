// The calendar month view against the demo server: the Monday-first grid and its title, the
// request of each month, the markers and rows of the family's events, tapping a day, changing
// month, the latest month only, failures, and answers only a stub gives (unsorted dates, dates
// that cannot be read).

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>
#include <memory>

#include "CalendarScene.h"
#include "DemoBackend.h"
#include "LogRecorder.h"
#include "ServicesTestConfig.h"
#include "SettledAnswers.h"
#include "StubHttpServer.h"
#include "TestPlatform.h"
#include "calendar/CalendarManager.h"
#include "services/DateParser.h"
#include "services/WebGLUtilities.h"

using namespace jardin;
using namespace jardin::test;

namespace {

// Wraps a JSON array, passed as text, in the answer format of the calendar service. The text is
// inserted as it is, so it must be valid JSON. The closing part ends the data object, the
// operation, the list and the envelope in that order.
QByteArray envelope(const QByteArray& events) {
    return R"({"operations":[{"dataType":"CalendarServiceData","errors":[],"data":{"events":)" +
           events + "}}]}";
}

}  // namespace

class TestCalendar : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void gridOfAMonth_data();
    void gridOfAMonth();
    void gridIsBuiltBeforeTheAnswer();
    void requestNamesMonthAndYear();
    void familySeesItsCoursesEvents_data();
    void familySeesItsCoursesEvents();
    void rowsShowDateTitleAndDescription();
    void eventCreatedWithoutTitleShowsNone();
    void eventsAreSortedByTheirTextStably();
    void unreadableDateIsListedWithoutMarker();
    void markerComparesDayAndMonthOnly();
    void eventAtASkippedMidnightIsMarked();
    void tappingADayFocusesItsFirstEvent();
    void tappingEmptyOrEventlessDaysDoesNothing();
    void changingMonthCarriesTheYear_data();
    void changingMonthCarriesTheYear();
    void onlyTheLatestMonthIsShown();
    void failureHidesTheLoadingIcon_data();
    void failureHidesTheLoadingIcon();
    void showingAgainReturnsToTheCurrentMonth();

  private:
    // Shows the panel and waits until the answer was handled and the indicator hidden.
    bool show(CalendarScene& scene);
    // False when the time runs out with the indicator still on.
    bool waitForAnswer(CalendarScene& scene);
    void answerFromStub(const QByteArray& events);

    // Started once for all tests, so whatever a test sets on its server stays until init() clears
    // it.
    std::unique_ptr<test::DemoBackend> backend_;
    std::unique_ptr<test::TestPlatform> platform_;
    // Held as a member because the requests reach it after answerFromStub() has returned.
    std::unique_ptr<test::StubHttpServer> stub_;
    // Taken from the test clock once per test, so that all expectations speak of the same month.
    QDate today_;
};

void TestCalendar::initTestCase() {
    // Keeps the files written through the standard paths apart from the user's real ones, so it
    // has to come before the backend and the sign-in.
    QStandardPaths::setTestModeEnabled(true);
    backend_ = std::make_unique<test::DemoBackend>();
    QVERIFY(backend_->start());
}

void TestCalendar::init() {
    platform_ = std::make_unique<test::TestPlatform>();
    // The server dated its events around the real month; the clock shows the same day.
    platform_->clock().setNow(QDateTime::currentDateTime());
    today_ = platform_->clock().now().date();
    // Also undoes the redirection left by a test that used a stub, and so has to precede the
    // sign-in.
    test::ServicesTestConfig::pointAt(backend_->baseUrl());
    QVERIFY(backend_->signIn("familia.gomez@jardin.demo"));
    // Delays, failures and malformed answers of the previous test would otherwise carry over, and
    // received("calendar") would count its requests too.
    backend_->server().clearHooks();
    backend_->server().clearReceivedRequests();
}

void TestCalendar::cleanup() {
    stub_.reset();
    // No event loop runs between tests, so objects waiting for deleteLater() are destroyed here,
    // while the platform still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform_.reset();
}

// Holds at once when the indicator is off, so call it only after a request has been started. It is
// satisfied by a failed answer as well as by a good one.
bool TestCalendar::waitForAnswer(CalendarScene& scene) {
    return platform_->waitFor([&] { return !scene.loading.active(); });
}

bool TestCalendar::show(CalendarScene& scene) {
    scene.manager.SetPanelStatus(true);
    return waitForAnswer(scene);
}

// Has to be called before the month is requested, because the address is only changed here. init()
// points back at the backend for the next test.
void TestCalendar::answerFromStub(const QByteArray& events) {
    stub_ = std::make_unique<test::StubHttpServer>();
    QVERIFY(stub_->listen());
    stub_->setReply(200, envelope(events));
    test::ServicesTestConfig::pointAt(stub_->baseUrl());
}

// The number of empty cells is the ISO weekday of the first day minus one. 1 September 2024 is a
// Sunday, weekday 7, which gives 6 empty cells; 1 April 2024 is a Monday, weekday 1, which gives
// none.
void TestCalendar::gridOfAMonth_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("emptyCells");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("title");
    QTest::newRow("September 2024 begins on a Sunday")
        << 9 << 2024 << 6 << 30 << "Septiembre   2024";
    QTest::newRow("April 2024 begins on a Monday") << 4 << 2024 << 0 << 30 << "Abril   2024";
    QTest::newRow("February of a leap year") << 2 << 2024 << 3 << 29 << "Febrero   2024";
    QTest::newRow("February of a common year") << 2 << 2023 << 2 << 28 << "Febrero   2023";
    QTest::newRow("January 2025 begins on a Wednesday") << 1 << 2025 << 2 << 31 << "Enero   2025";
    QTest::newRow("March 2024") << 3 << 2024 << 4 << 31 << "Marzo   2024";
}

void TestCalendar::gridOfAMonth() {
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, emptyCells);
    QFETCH(int, days);
    QFETCH(QString, title);
    CalendarScene scene;
    test::LogRecorder log(QStringLiteral("jardin.calendar"));
    scene.manager.InitCalendar(month, year);

    QCOMPARE(scene.title.text(), title);
    QCOMPARE(scene.manager.currentDateShowed(), DateParser::wallClock(QDate(year, month, 1)));
    const auto cells = scene.manager.daysInstantiated();
    QCOMPARE(cells.size(), emptyCells + days);
    QCOMPARE(scene.days.count(), emptyCells + days);
    for (int i = 0; i < cells.size(); ++i) {
        QCOMPARE(scene.days.at(i), cells[i]);
        if (i < emptyCells) {
            QVERIFY(cells[i]->isEmptyDay());
            QCOMPARE(cells[i]->GetCalendarDayDate(), DateParser::minimum());
            QCOMPARE(cells[i]->dayNumber()->text(), QString());
        } else {
            const QDate day(year, month, i - emptyCells + 1);
            QCOMPARE(cells[i]->GetCalendarDayDate(), DateParser::wallClock(day));
            QCOMPARE(cells[i]->dayNumber()->text(), QString::number(day.day()));
            // Monday-first: the column is the weekday.
            QCOMPARE(i % 7, day.dayOfWeek() - 1);
        }
    }
    QStringList expected;
    for (int i = 0; i < emptyCells; ++i)
        expected << QStringLiteral("emptyDay: %1").arg(i);
    QCOMPARE(log.matching("emptyDay: "), expected);
    QVERIFY(waitForAnswer(scene));
}

void TestCalendar::gridIsBuiltBeforeTheAnswer() {
    // Holds the answer back long enough for the checks below to see the state before it.
    backend_->server().setDelay("calendar", 400);
    CalendarScene scene;
    scene.manager.SetPanelStatus(true);
    // At once: the whole month, no markers, no rows, the indicator on.
    QCOMPARE(scene.manager.daysInstantiated().size(),
             QDate(today_.year(), today_.month(), 1).dayOfWeek() - 1 + today_.daysInMonth());
    QVERIFY(scene.markedDays().isEmpty());
    QCOMPARE(scene.rows.count(), 0);
    QVERIFY(scene.loading.active());
    QVERIFY(waitForAnswer(scene));
    // Needs the demo data to have an event in the current month, which is why the clock follows
    // the real date.
    QVERIFY(!scene.markedDays().isEmpty());
}

void TestCalendar::requestNamesMonthAndYear() {
    CalendarScene scene;
    QVERIFY(show(scene));
    scene.manager.InitCalendar(3, 2024);
    QVERIFY(waitForAnswer(scene));
    const auto requests = backend_->received("calendar");
    // One request from showing the panel and one from InitCalendar; the sign-in's requests are of
    // another kind and were cleared in init().
    QCOMPARE(requests.size(), 2);
    QCOMPARE(QString::fromStdString(requests[0].query),
             QStringLiteral("month=%1&year=%2").arg(today_.month()).arg(today_.year()));
    QCOMPARE(QString::fromStdString(requests[1].query), QStringLiteral("month=3&year=2024"));
    QCOMPARE(QString::fromStdString(requests[1].method), QStringLiteral("GET"));
    QCOMPARE(QString::fromStdString(requests[1].authScheme), QStringLiteral("Bearer"));
}

// `marked` lists one day per event, so a day with two events appears twice, and `titles` follows
// the same order. The second family lacks the event of the 17th, which shows that the list depends
// on the courses of whoever is signed in.
void TestCalendar::familySeesItsCoursesEvents_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("monthOffset");
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<QStringList>("titles");
    const QStringList thisMonth = {"Reunión de apoderados", "Control de salud",
                                   "Entrega de libretas", "Día del disfraz",
                                   "Fiesta de cumpleaños del mes"};
    QTest::newRow("Gómez, this month (both courses)")
        << "familia.gomez@jardin.demo" << 0 << QList<int>{3, 9, 9, 17, 24} << thisMonth;
    QTest::newRow("Pérez, this month (Sala Amarilla only)")
        << "familia.perez@jardin.demo" << 0 << QList<int>{3, 9, 9, 24}
        << QStringList{"Reunión de apoderados", "Control de salud", "Entrega de libretas",
                       "Fiesta de cumpleaños del mes"};
    QTest::newRow("Gómez, last month")
        << "familia.gomez@jardin.demo" << -1 << QList<int>{6, 14, 22}
        << QStringList{"Día de la familia", "Visita al museo", "Taller de cocina"};
    QTest::newRow("Pérez, next month") << "familia.perez@jardin.demo" << 1 << QList<int>{2, 20}
                                       << QStringList{"Semana de la lectura", "Muestra de arte"};
}

void TestCalendar::familySeesItsCoursesEvents() {
    QFETCH(QString, family);
    QFETCH(int, monthOffset);
    QFETCH(QList<int>, marked);
    QFETCH(QStringList, titles);
    QVERIFY(backend_->signIn(family));
    CalendarScene scene;
    QVERIFY(show(scene));
    // The offset counts from the month on display, so the current month is loaded first and the
    // change made from there.
    if (monthOffset != 0) {
        scene.manager.ChangeCalendarDate(monthOffset);
        QVERIFY(waitForAnswer(scene));
    }
    QCOMPARE(scene.rowTitles(), titles);
    // A day with two events is marked once; the list keeps both.
    QList<int> uniqueMarked = marked;
    // std::unique only drops equal neighbours, which is enough because the days are in ascending
    // order: {3, 9, 9, 17, 24} becomes {3, 9, 17, 24}.
    uniqueMarked.erase(std::unique(uniqueMarked.begin(), uniqueMarked.end()), uniqueMarked.end());
    QCOMPARE(scene.markedDays(), uniqueMarked);
}

void TestCalendar::rowsShowDateTitleAndDescription() {
    CalendarScene scene;
    QVERIFY(show(scene));
    const auto rows = scene.manager.calendarEventObjects();
    // Guards the access to rows[1] below. That row is the first of the two events on the 9th,
    // after the one on the 3rd.
    QVERIFY(rows.size() >= 2);
    QCOMPARE(scene.rows.count(), rows.size());
    const QDateTime second(QDate(today_.year(), today_.month(), 9), QTime(9, 0));
    QCOMPARE(rows[1]->EventDate(), second);
    QCOMPARE(rows[1]->dateTMP()->text(), WebGLUtilities::GetFormatedDateText(second));
    // The day is padded to two digits.
    QVERIFY(rows[1]->dateTMP()->text().startsWith("09 de "));
    QCOMPARE(rows[1]->titleTMP()->text(), QString("Control de salud"));
    QCOMPARE(rows[1]->descriptionTMP()->text(),
             QString("La enfermera del CESFAM visita la sala para el control de talla y peso."));
}

void TestCalendar::eventCreatedWithoutTitleShowsNone() {
    answerFromStub(R"([
        {"title":"No_Title","description":"Traigan ropa de cambio","eventDate":"2024-03-04T00:00:00","id":1},
        {"title":"Paseo","description":"Al parque","eventDate":"2024-03-05T00:00:00","id":2}])");
    CalendarScene scene;
    scene.manager.InitCalendar(3, 2024);
    QVERIFY(waitForAnswer(scene));
    const auto rows = scene.manager.calendarEventObjects();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0]->titleTMP()->text(), QString());
    QCOMPARE(rows[0]->descriptionTMP()->text(), QString("Traigan ropa de cambio"));
    QCOMPARE(rows[1]->titleTMP()->text(), QString("Paseo"));
}

// Dates in this format sort by time when compared as text, so 2 March comes before 10 March. The
// two events of 5 March have the same text and must keep the order of the answer, which a sort
// that is not stable could swap.
void TestCalendar::eventsAreSortedByTheirTextStably() {
    answerFromStub(R"([
        {"title":"Diez","description":"d","eventDate":"2024-03-10T09:00:00","id":1},
        {"title":"Dos","description":"d","eventDate":"2024-03-02T18:00:00","id":2},
        {"title":"Igual A","description":"d","eventDate":"2024-03-05T08:00:00","id":3},
        {"title":"Igual B","description":"d","eventDate":"2024-03-05T08:00:00","id":4}])");
    CalendarScene scene;
    // The scene's constructor has already called complete(), so the rows and markers below also
    // have to be right after a second call.
    scene.manager.complete();
    scene.manager.InitCalendar(3, 2024);
    QVERIFY(waitForAnswer(scene));
    QCOMPARE(scene.rowTitles(), (QStringList{"Dos", "Igual A", "Igual B", "Diez"}));
    QCOMPARE(scene.markedDays(), (QList<int>{2, 5, 10}));
}

void TestCalendar::unreadableDateIsListedWithoutMarker() {
    answerFromStub(R"([
        {"title":"Sin fecha","description":"x","eventDate":"pronto","id":7},
        {"title":"Con fecha","description":"y","eventDate":"2024-03-12T00:00:00","id":8}])");
    test::LogRecorder log(QStringLiteral("jardin.calendar"));
    CalendarScene scene;
    scene.manager.InitCalendar(3, 2024);
    QVERIFY(waitForAnswer(scene));
    // Compared as text, "2024-…" comes before "pronto" because digits sort before letters, so the
    // unreadable date ends up last although it was sent first.
    QCOMPARE(scene.rowTitles(), (QStringList{"Con fecha", "Sin fecha"}));
    QCOMPARE(scene.markedDays(), QList<int>{12});
    const auto rows = scene.manager.calendarEventObjects();
    // The row keeps an invalid date and shows the text as it was received, so the family still
    // sees the event; the text also goes to the log.
    QVERIFY(!rows[1]->EventDate().isValid());
    QCOMPARE(rows[1]->dateTMP()->text(), QString("pronto"));
    QVERIFY(log.contains("pronto"));
}

// The event is dated 2026 but answered for January 2025, and it still marks day 1, because the
// year is left out of the comparison. The manager relies on the server to send only events of the
// month it asked for.
void TestCalendar::markerComparesDayAndMonthOnly() {
    answerFromStub(R"([{"title":"Año nuevo","description":"","eventDate":"2026-01-01","id":1}])");
    CalendarScene scene;
    scene.manager.InitCalendar(1, 2025);
    QVERIFY(waitForAnswer(scene));
    const auto cells = scene.manager.daysInstantiated();
    // 1 January 2025 is a Wednesday, so cells 0 and 1 are empty and cell 2 is day 1. The empty
    // ones hold a date too, and this must not earn them a marker.
    QVERIFY(cells[0]->isEmptyDay() && cells[1]->isEmptyDay());
    QVERIFY(!cells[0]->eventMarker()->active() && !cells[1]->eventMarker()->active());
    QVERIFY(cells[2]->eventMarker()->active());
    QCOMPARE(scene.markedDays(), QList<int>{1});
}

// Chile skips 2024-09-08 00:00 (Paraguay and Cuba their own change-day midnights): the event
// keeps its marker, its row and its day's tap. Also run under TZ=America/Santiago and
// TZ=Asia/Tokyo.
void TestCalendar::eventAtASkippedMidnightIsMarked() {
    answerFromStub(R"([
        {"title":"Cambio de hora","description":"","eventDate":"2024-09-08T00:00:00","id":1},
        {"title":"Fiestas Patrias","description":"","eventDate":"2024-09-18","id":2}])");
    CalendarScene scene;
    scene.manager.InitCalendar(9, 2024);
    QVERIFY(waitForAnswer(scene));
    QCOMPARE(scene.markedDays(), (QList<int>{8, 18}));
    const auto rows = scene.manager.calendarEventObjects();
    QCOMPARE(rows[0]->dateTMP()->text(), QString("08 de septiembre, 2024"));
    scene.scroll.setContentY(40);
    scene.day(8)->OnEventClicked();
    QCOMPARE(scene.scroll.contentY(), 0.0);
}

void TestCalendar::tappingADayFocusesItsFirstEvent() {
    answerFromStub(R"([
        {"title":"Uno","description":"","eventDate":"2024-03-01T00:00:00","id":1},
        {"title":"Dos","description":"","eventDate":"2024-03-04T10:00:00","id":2},
        {"title":"Tres","description":"","eventDate":"2024-03-09T09:00:00","id":3},
        {"title":"Cuatro","description":"","eventDate":"2024-03-09T15:30:00","id":4},
        {"title":"Cinco","description":"","eventDate":"2024-03-20T00:00:00","id":5}])");
    CalendarScene scene;
    scene.manager.InitCalendar(3, 2024);
    QVERIFY(waitForAnswer(scene));
    // Moved sideways first, so that the return to 0 can be seen.
    scene.scroll.setContentX(12);
    // An event at 09:00: the row of that calendar day is found, not only one at 00:00.
    scene.day(9)->OnEventClicked();
    // The rows of the 9th are at index 2 and 3. The first one is chosen, so the list stands at 2 *
    // 100 = 200.
    QCOMPARE(scene.scroll.contentY(), 2 * kRowHeight);
    QCOMPARE(scene.scroll.contentX(), 0.0);
    scene.day(4)->OnEventClicked();
    QCOMPARE(scene.scroll.contentY(), 1 * kRowHeight);
    // The last row cannot go above the bottom of the list.
    scene.day(20)->OnEventClicked();
    // The row is at 4 * 100 = 400, but with a content height of 500 and a viewport of 150 the list
    // can scroll to 350 at most.
    QCOMPARE(scene.scroll.contentY(), 5 * kRowHeight - 150);
}

void TestCalendar::tappingEmptyOrEventlessDaysDoesNothing() {
    answerFromStub(R"([
        {"title":"Uno","description":"","eventDate":"2024-03-01T00:00:00","id":1},
        {"title":"Dos","description":"","eventDate":"2024-03-04T10:00:00","id":2}])");
    CalendarScene scene;
    scene.manager.InitCalendar(3, 2024);
    QVERIFY(waitForAnswer(scene));
    // With two rows the list can scroll to 200 - 150 = 50, so 40 is a valid position, and it is
    // one that focusing a row would not give: row 0 lies at 0 and row 1 stops at 50.
    scene.scroll.setContentY(40);
    // 1 March 2024 is a Friday, so the first four cells are empty.
    scene.manager.daysInstantiated().first()->OnEventClicked();  // an empty cell
    QCOMPARE(scene.scroll.contentY(), 40.0);
    scene.day(15)->OnEventClicked();
    QCOMPARE(scene.scroll.contentY(), 40.0);
}

// Covers the turn of the year in both directions and a step of twelve months, which keeps the
// month and changes only the year.
void TestCalendar::changingMonthCarriesTheYear_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("monthsToAdd");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("query");
    QTest::newRow("back from January") << 1 << 2025 << -1 << "Diciembre   2024"
                                       << "month=12&year=2024";
    QTest::newRow("on from December") << 12 << 2024 << 1 << "Enero   2025"
                                      << "month=1&year=2025";
    QTest::newRow("a year on") << 5 << 2024 << 12 << "Mayo   2025"
                               << "month=5&year=2025";
}

void TestCalendar::changingMonthCarriesTheYear() {
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, monthsToAdd);
    QFETCH(QString, title);
    QFETCH(QString, query);
    CalendarScene scene;
    scene.manager.InitCalendar(month, year);
    QVERIFY(waitForAnswer(scene));
    scene.manager.ChangeCalendarDate(monthsToAdd);
    // Checked before the answer: the title changes with the call itself, not with the data.
    QCOMPARE(scene.title.text(), title);
    QVERIFY(waitForAnswer(scene));
    QCOMPARE(QString::fromStdString(backend_->received("calendar").last().query), query);
}

void TestCalendar::onlyTheLatestMonthIsShown() {
    const int before = backend_->answered();
    backend_->server().setDelay("calendar", 300);
    CalendarScene scene;
    scene.manager.SetPanelStatus(true);
    scene.manager.ChangeCalendarDate(-1);
    scene.manager.ChangeCalendarDate(2);  // next month
    QVERIFY(waitForAnswer(scene));
    // The abandoned requests were aborted, before they reached the server or after; every request
    // that did reach it has been answered, the late ones too, and nothing else came.
    const int months = static_cast<int>(backend_->received("calendar").size());
    QVERIFY(months >= 1 && months <= 3);
    QCOMPARE(test::settledAnswers(*platform_, *backend_, before + months), before + months);
    QCOMPARE(scene.rowTitles(),
             (QStringList{"Semana de la lectura", "Paseo a la granja", "Muestra de arte"}));
    QCOMPARE(scene.markedDays(), (QList<int>{2, 12, 20}));
    // The abandoned requests were aborted; the one answered is the latest month's.
    const QDate next = today_.addMonths(1);
    QCOMPARE(QString::fromStdString(backend_->received("calendar").last().query),
             QStringLiteral("month=%1&year=%2").arg(next.month()).arg(next.year()));
}

// A status of 0 means that no HTTP failure is set; that row fails by its content alone.
void TestCalendar::failureHidesTheLoadingIcon_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("malformed");
    QTest::newRow("HTTP 500") << 500 << false;
    QTest::newRow("HTTP 401") << 401 << false;
    QTest::newRow("not JSON") << 0 << true;
}

void TestCalendar::failureHidesTheLoadingIcon() {
    QFETCH(int, status);
    QFETCH(bool, malformed);
    if (status)
        backend_->server().setFailure("calendar", status);
    backend_->server().setMalformed("calendar", malformed);
    CalendarScene scene;
    scene.manager.SetPanelStatus(true);
    // Makes sure the indicator was on at all, or the wait below would pass without an answer.
    QVERIFY(scene.loading.active());
    QVERIFY(waitForAnswer(scene));
    QVERIFY(scene.markedDays().isEmpty());
    QCOMPARE(scene.rows.count(), 0);
    // The grid does not depend on the answer, so it must survive the failure. 28 is the least it
    // can have: a February that begins on a Monday.
    QVERIFY(scene.manager.daysInstantiated().size() >= 28);
}

void TestCalendar::showingAgainReturnsToTheCurrentMonth() {
    CalendarScene scene;
    QVERIFY(show(scene));
    // Moves away from the current month, so that the check below cannot pass merely because the
    // month never changed.
    scene.manager.ChangeCalendarDate(-3);
    QVERIFY(waitForAnswer(scene));
    scene.manager.SetPanelStatus(false);
    QVERIFY(show(scene));
    QCOMPARE(scene.manager.currentDateShowed().date(), QDate(today_.year(), today_.month(), 1));
}

// The view objects used here need no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
