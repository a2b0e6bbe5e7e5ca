// The unread-count polling against the demo backend over loopback, timed by the manual clock.

#include <QtTest>

#include <optional>

#include "LogRecorder.h"
#include "NotificationsBackend.h"
#include "ServicesTestConfig.h"
#include "StubHttpServer.h"
#include "notifications/NotificationsManager.h"
#include "runtime/ApplicationState.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/SettingsStore.h"
#include "runtime/Ticks.h"
#include "services/Json.h"

using namespace jardin;

namespace {

// Recorded and expected events both pass through this function, so they can be compared as plain
// strings.
QString flag(bool value) {
    return value ? "true" : "false";
}

// The four events in the order they were raised, e.g. "event:false", "bell:0,2,0".
struct EventRecorder {
    // The handlers capture this and are not taken off again, so the manager must raise nothing
    // once the recorder is gone. cleanup() therefore destroys the two directly after each other.
    explicit EventRecorder(NotificationsManager& manager) {
        manager.OnEventReceived.add([this](bool v) { raised << "event:" + flag(v); });
        manager.OnPostReceived.add([this](bool v) { raised << "post:" + flag(v); });
        manager.OnMessageReceived.add([this](bool v) { raised << "message:" + flag(v); });
        manager.OnBellReceived.add([this](qint32 e, qint32 p, qint32 m) {
            raised << QString("bell:%1,%2,%3").arg(e).arg(p).arg(m);
        });
    }
    // Counts the answers that carried data: each raises the bell event once, after the other
    // three. A test that waits for a bell can thus read all four strings of that answer.
    int bells() const { return static_cast<int>(raised.filter("bell:").size()); }
    QStringList raised;
};

// Time moves only when a test advances the manual clock, so a stored check time can be compared
// for equality, without a tolerance.
QString ticksOfNow() {
    return QString::number(Ticks::fromLocal(Platform::instance().clock().now()));
}

// One answer adds four strings in this order, which is why the tests use mid(4) to look at the
// second answer alone. The bell lists events, posts, messages.
const QStringList kSeededNews = {"event:true", "post:true", "message:true", "bell:1,2,3"};
// An answer without news is still reported: the events are raised with false and zeros, which lets
// listeners switch off what they show.
const QStringList kNoNews = {"event:false", "post:false", "message:false", "bell:0,0,0"};

}  // namespace

class TestNotificationsManager : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void firstPollReportsTheFamilysNews();
    void countsFromTheList_data();
    void countsFromTheList();
    void eventsWithoutHandlersAndRemovedHandlers();
    void restartWithTrueLeavesOnePollingWithTrue();
    void failedPollRaisesNothingAndPollingGoesOn_data();
    void failedPollRaisesNothingAndPollingGoesOn();
    void answersWithoutDataRaiseNothing_data();
    void answersWithoutDataRaiseNothing();
    void periodIsAnswerTimePlusDelay();
    void checkTimeIsStoredAfterEveryPoll();
    void delaySetByTheViewIsUsed();
    void stopEndsPolling();
    void stopWhileInFlightDropsTheAnswer();
    void stopWhileIdleDoesNothing();
    void destroyingTheManagerEndsPolling();
    void nothingRunsBetweenPolls();
    void backgroundPausesPolling_data();
    void backgroundPausesPolling();

  private:
    // Starts polling and waits for the first answer.
    void startAndAnswer(const QString& value);

    std::unique_ptr<test::NotificationsBackend> backend_;
    std::unique_ptr<NotificationsManager> manager_;
    std::unique_ptr<EventRecorder> recorder_;
};

// The recorder is attached after complete() and a first frame, so it holds only what the test
// itself sets off.
void TestNotificationsManager::init() {
    backend_ = std::make_unique<test::NotificationsBackend>();
    manager_ = std::make_unique<NotificationsManager>();
    manager_->complete();
    backend_->platform().tick();
    recorder_ = std::make_unique<EventRecorder>(*manager_);
}

// Reverse order of init(): the manager ends its polling while the backend and its clock still
// exist.
void TestNotificationsManager::cleanup() {
    recorder_.reset();
    manager_.reset();
    backend_.reset();
}

// Compares with the number of bells before the start, so it also works after earlier polls. A
// QVERIFY that fails in here returns only from this helper; the failure is recorded, but the
// calling test goes on.
void TestNotificationsManager::startAndAnswer(const QString& value) {
    const int bells = recorder_->bells();
    manager_->StartNotificationsCheck(value);
    QVERIFY(backend_->platform().waitFor([&] { return recorder_->bells() > bells; }));
}

void TestNotificationsManager::firstPollReportsTheFamilysNews() {
    QVERIFY(!manager_->isChecking());
    manager_->StartNotificationsCheck("false");
    QVERIFY(manager_->isChecking());
    // The first request goes out at once, without waiting for a frame or a timer.
    QVERIFY(backend_->waitForRequests(1));
    // Answers are handled while waitFor() runs, so until here the request may have reached the
    // server but nothing has been raised.
    QVERIFY(backend_->platform().waitFor([&] { return recorder_->bells() == 1; }));
    QCOMPARE(recorder_->raised, kSeededNews);
    QCOMPARE(backend_->lastQuery(), QString("read=false"));
    const auto request = backend_->server().receivedRequests().back();
    QCOMPARE(request.method, std::string("GET"));
    QVERIFY(!request.user.empty());
    // The clock has not moved since the start, so the stored time is exactly the present one.
    QCOMPARE(backend_->storedCheckTime(), ticksOfNow());

    // "false" only counts: the next poll finds the same news.
    backend_->clock().advance(5000);
    QVERIFY(backend_->platform().waitFor([&] { return recorder_->bells() == 2; }));
    // The first four strings belong to the first answer. Identical news the second time shows that
    // "false" did not mark it as seen.
    QCOMPARE(recorder_->raised.mid(4), kSeededNews);
    QCOMPARE(backend_->requests(), 2);
}

// Each flag is true when the count for its kind is above zero, and the bell carries the counts
// themselves. Each row gives a list and the four events expected from it.
void TestNotificationsManager::countsFromTheList_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("raised");
    const auto counts = [](bool e, bool p, bool m, const QString& bell) {
        return QStringList{"event:" + flag(e), "post:" + flag(p), "message:" + flag(m),
                           "bell:" + bell};
    };
    QTest::newRow("posts 2, messages 0") << QByteArray(R"([{"type":"Posts","amount":2},
        {"type":"Messages","amount":0}])")
                                         << counts(false, true, false, "0,2,0");
    // The same two items in the other order must give the same events: the position in the list
    // does not matter.
    QTest::newRow("messages 0, posts 2") << QByteArray(R"([{"type":"Messages","amount":0},
        {"type":"Posts","amount":2}])") << counts(false, true, false, "0,2,0");
    QTest::newRow("events 3, posts 1, messages 4") << QByteArray(R"([{"type":"Events","amount":3},
        {"type":"Posts","amount":1},{"type":"Messages","amount":4}])")
                                                   << counts(true, true, true, "3,1,4");
    QTest::newRow("messages 4, events 3, posts 1") << QByteArray(R"([{"type":"Messages",
        "amount":4},{"type":"Events","amount":3},{"type":"Posts","amount":1}])")
                                                   << counts(true, true, true, "3,1,4");
    QTest::newRow("empty list") << QByteArray("[]") << counts(false, false, false, "0,0,0");
    // A later zero does not wipe out an earlier count, so 3 then 0 stays 3.
    QTest::newRow("posts 3 then 0") << QByteArray(R"([{"type":"Posts","amount":3},
        {"type":"Posts","amount":0}])")
                                    << counts(false, true, false, "0,3,0");
    // A later positive amount replaces the earlier one and is not added to it: 3 then 5 gives 5,
    // not 8.
    QTest::newRow("posts 3 then 5") << QByteArray(R"([{"type":"Posts","amount":3},
        {"type":"Posts","amount":5}])")
                                    << counts(false, true, false, "0,5,0");
    QTest::newRow("lower-case posts")
        << QByteArray(R"([{"type":"posts","amount":3}])") << counts(false, false, false, "0,0,0");
    // Kinds are compared exactly. "Post", the name used by the bell's entries, is as unknown here
    // as the lower-case "posts", and unknown kinds are passed over without an error.
    QTest::newRow("Post is not the backend's kind") << QByteArray(R"([{"type":"Post",
        "amount":3}])") << counts(false, false, false, "0,0,0");
    // A negative amount counts as no news: the flag is false and the bell shows 0, not -2.
    QTest::newRow("negative amount")
        << QByteArray(R"([{"type":"Events","amount":-2}])") << counts(false, false, false, "0,0,0");
    // Missing fields must not make the whole list fail to decode; such items simply add nothing.
    QTest::newRow("absent amount and type")
        << QByteArray(R"([{},{"type":"Messages"}])") << counts(false, false, false, "0,0,0");
}

void TestNotificationsManager::countsFromTheList() {
    QFETCH(QByteArray, list);
    QFETCH(QStringList, raised);
    // Decoding real JSON, instead of building the structure by hand, also covers the field names
    // and the defaults of absent fields. The result goes straight to the handler, so no request is
    // made.
    const auto data = decodeJson<NotificationsListResponse>("{\"notifications\":" + list + "}");
    QVERIFY(data);
    manager_->HandleSuccefullGetNotificationData(*data);
    QCOMPARE(recorder_->raised, raised);
}

// Uses a manager of its own, so the recorder's handlers on the other one play no part. The empty
// response still raises the events.
void TestNotificationsManager::eventsWithoutHandlersAndRemovedHandlers() {
    NotificationsManager alone;
    alone.HandleSuccefullGetNotificationData({});  // no handler: nothing happens

    int calls = 0;
    const int id = alone.OnPostReceived.add([&](bool) { ++calls; });
    alone.OnPostReceived.add([&](bool) { calls += 10; });
    alone.HandleSuccefullGetNotificationData({});
    // Both handlers ran once: 1 + 10 = 11. After the first is removed by its id only the second
    // runs, giving 11 + 10 = 21.
    QCOMPARE(calls, 11);
    alone.OnPostReceived.remove(id);
    alone.HandleSuccefullGetNotificationData({});
    QCOMPARE(calls, 21);
}

void TestNotificationsManager::restartWithTrueLeavesOnePollingWithTrue() {
    startAndAnswer("false");
    QCOMPARE(backend_->lastQuery(), QString("read=false"));

    // Called while the pause of the first polling is still running. The old routine and its timer
    // must go, or both would keep sending requests.
    manager_->StartNotificationsCheck("true");
    QCOMPARE(manager_->routines.count(), 1);
    QCOMPARE(manager_->checkValue(), QString("true"));
    QVERIFY(backend_->waitForRequests(2));
    QCOMPARE(backend_->lastQuery(), QString("read=true"));
    // The backend marks the news as seen when asked with "true".
    QVERIFY(backend_->platform().waitFor([&] { return recorder_->bells() == 2; }));
    // The answer to the request with "true" itself already reports zeros; the news is not shown
    // one last time.
    QCOMPARE(recorder_->raised.mid(4), kNoNews);

    // One timer, one task: each period brings exactly one request, still with "true".
    QCOMPARE(backend_->clock().pendingTimers(), 1);
    // A leftover of the old polling would also fire in this period and bring the total to 4
    // requests instead of 3.
    backend_->clock().advance(5000);
    QVERIFY(backend_->platform().waitFor([&] { return recorder_->bells() == 3; }));
    // Gives a stray extra request time to arrive before the requests are counted.
    backend_->settle();
    QCOMPARE(backend_->requests(), 3);
    QCOMPARE(backend_->lastQuery(), QString("read=true"));
}

// Each row uses one of the two hooks: either an error status or a body that cannot be parsed.
void TestNotificationsManager::failedPollRaisesNothingAndPollingGoesOn_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("malformed");
    QTest::newRow("HTTP 500") << 500 << false;
    QTest::newRow("HTTP 404") << 404 << false;
    QTest::newRow("body that is not JSON") << 0 << true;
}

void TestNotificationsManager::failedPollRaisesNothingAndPollingGoesOn() {
    QFETCH(int, status);
    QFETCH(bool, malformed);
    // Both hooks are set before the start, so the very first request already meets the failure.
    backend_->server().setFailure(test::NotificationsBackend::kOperation, status);
    backend_->server().setMalformed(test::NotificationsBackend::kOperation, malformed);
    backend_->clock().advance(60'000);  // a check time distinct from the clock's start

    manager_->StartNotificationsCheck("false");
    // No event tells that a failed poll is over; the check time does, because it is stored
    // whatever the outcome.
    QVERIFY(backend_->platform().waitFor([&] { return !backend_->storedCheckTime().isEmpty(); }));
    QCOMPARE(backend_->storedCheckTime(), ticksOfNow());
    backend_->settle();
    QVERIFY(recorder_->raised.isEmpty());
    // A failure does not end the polling: it still counts as running, and the one timer is the
    // pause before the next try.
    QVERIFY(manager_->isChecking());
    QCOMPARE(backend_->clock().pendingTimers(), 1);

    // The next request follows after the usual pause and, answered, raises the events.
    backend_->server().clearHooks();
    // 4999 ms into the pause there is still one request, and 1 ms more sends the second. A failure
    // neither shortens nor lengthens the usual 5 s.
    backend_->clock().advance(4999);
    backend_->settle(50);
    QCOMPARE(backend_->requests(), 1);
    backend_->clock().advance(1);
    QVERIFY(backend_->platform().waitFor([&] { return recorder_->bells() == 1; }));
    QCOMPARE(recorder_->raised, kSeededNews);
    QCOMPARE(backend_->storedCheckTime(), ticksOfNow());
}

// These replies all arrive with status 200 but hold no usable data. The second column is text that
// must appear in exactly one log line; when it is empty the log is not checked.
void TestNotificationsManager::answersWithoutDataRaiseNothing_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("logged");
    QTest::newRow("empty body") << QByteArray() << "if (webServiceOperation == null)";
    // The reply has both an error and valid data with 2 posts. The error wins: its message is
    // logged and the posts are not reported.
    QTest::newRow("envelope errors")
        << QByteArray(R"({"operations":[{"dataType":"x","errors":[{"message":"Sin permiso",
            "id":3}],"data":{"notifications":[{"type":"Posts","amount":2}]}}]})")
        << "Error: Sin permiso";
    QTest::newRow("no operations") << QByteArray("{}") << QString();
    QTest::newRow("empty operations") << QByteArray(R"({"operations":[]})") << QString();
    QTest::newRow("no data") << QByteArray(R"({"operations":[{"dataType":"x","errors":[]}]})")
                             << QString();
    // A number stands where the list should be, so the JSON itself parses but does not fit the
    // expected type. This is logged, unlike an absent part.
    QTest::newRow("wrong type") << QByteArray(R"({"operations":[{"data":{"notifications":3}}]})")
                                << "could not decode";
}

void TestNotificationsManager::answersWithoutDataRaiseNothing() {
    QFETCH(QByteArray, body);
    QFETCH(QString, logged);
    // The stub takes the demo backend's place because these bodies must be given byte for byte.
    // The services have to be pointed at it before polling starts.
    test::StubHttpServer stub;
    QVERIFY(stub.listen());
    stub.setReply(200, body);
    test::ServicesTestConfig::pointAt(stub.baseUrl());
    // Held in an optional so that recording can be ended by reset() in the middle of the test,
    // before the checks run.
    std::optional<test::LogRecorder> log(std::in_place);

    manager_->StartNotificationsCheck("false");
    QVERIFY(backend_->platform().waitFor([&] { return !backend_->storedCheckTime().isEmpty(); }));
    // The lines are copied first, since the recorder that holds them is destroyed next.
    const QStringList lines = log->lines();
    log.reset();
    backend_->settle(50);
    QVERIFY(recorder_->raised.isEmpty());
    QVERIFY(manager_->isChecking());
    QCOMPARE(backend_->clock().pendingTimers(), 1);
    // Exactly one matching line is required, so a problem logged twice fails as well.
    if (!logged.isEmpty())
        QVERIFY2(lines.filter(logged).size() == 1, qPrintable(lines.join('\n')));
}

void TestNotificationsManager::periodIsAnswerTimePlusDelay() {
    // Kept because the clock is moved several times below and all expected times are counted from
    // here.
    const QDateTime start = backend_->clock().now();
    manager_->StartNotificationsCheck("false");
    // The answer takes one second: the clock moves while the request is in flight.
    backend_->clock().advance(1000);
    QVERIFY(backend_->platform().waitFor([&] { return recorder_->bells() == 1; }));
    // The stored time is that of the answer, start + 1 s, not that of the request.
    QCOMPARE(backend_->storedCheckTime(), QString::number(Ticks::fromLocal(start.addSecs(1))));
    QCOMPARE(backend_->requests(), 1);

    // The pause starts with the answer: the next request goes out 6 s after the first.
    backend_->clock().advance(4999);
    // The clock now stands at 1000 + 4999 = 5999 ms. A period counted from the request would have
    // ended at 5000 ms and shown a second request here.
    backend_->settle(50);
    QCOMPARE(backend_->requests(), 1);
    QCOMPARE(backend_->clock().pendingTimers(), 1);
    backend_->clock().advance(1);
    QCOMPARE(backend_->clock().now(), start.addSecs(6));
    QVERIFY(backend_->waitForRequests(2));
    QCOMPARE(backend_->clock().pendingTimers(), 0);  // no pause while a request is in flight
}

void TestNotificationsManager::checkTimeIsStoredAfterEveryPoll() {
    QVERIFY(backend_->storedCheckTime().isEmpty());
    startAndAnswer("false");
    // startAndAnswer() was poll 1, so the loop begins at 2 and bells() equals the poll number
    // after each answer.
    for (int poll = 2; poll <= 4; ++poll) {
        QCOMPARE(backend_->storedCheckTime(), ticksOfNow());
        backend_->clock().advance(5000);
        QVERIFY(backend_->platform().waitFor([&] { return recorder_->bells() == poll; }));
    }
    QCOMPARE(backend_->storedCheckTime(), ticksOfNow());
    // Three pauses of 5 s follow the first poll, so the fourth is stored 15 s after the clock's
    // start at 9:00:00.
    QCOMPARE(backend_->storedCheckTime(),
             QString::number(Ticks::fromLocal(QDateTime(QDate(2024, 3, 5), QTime(9, 0, 15)))));

    // No poll rewrites the settings file; it is written when the app leaves the foreground.
    auto* store = qobject_cast<SettingsStore*>(&Platform::instance().settings());
    // The file check needs the real store with its fileName(); with a different settings object
    // the test stops here.
    QVERIFY(store);
    // Read as bytes: settings objects of one process share what they have not written yet.
    const auto onDisk = [&] {
        // The file is opened anew on each call, and one that cannot be opened counts as empty, so
        // the check before the first write works too.
        QFile file(store->fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    backend_->settle(50);
    // Four check times have been stored by now and none has reached the file, even after the event
    // loop had time to run.
    QVERIFY(!onDisk().contains(NotificationsManager::kCheckTimeKey));
    // The slot is called directly to stand for the app being suspended, which is when the store
    // writes. The file must then hold the latest time, not an earlier one.
    store->applicationStateChanged(Qt::ApplicationSuspended);
    QVERIFY(onDisk().contains(QByteArray(NotificationsManager::kCheckTimeKey) + '=' +
                              ticksOfNow().toLatin1()));
}

void TestNotificationsManager::delaySetByTheViewIsUsed() {
    // The delay is in seconds and is set before polling starts: with 2, the second request goes
    // out at 2000 ms and not yet at 1999 ms.
    manager_->setProperty("notificationsDelay", 2);
    startAndAnswer("false");
    backend_->clock().advance(1999);
    backend_->settle(50);
    QCOMPARE(backend_->requests(), 1);
    backend_->clock().advance(1);
    QVERIFY(backend_->waitForRequests(2));
}

void TestNotificationsManager::stopEndsPolling() {
    startAndAnswer("false");
    manager_->StopNotificationsCheck();
    QVERIFY(!manager_->isChecking());
    QCOMPARE(manager_->routines.count(), 0);
    // Stopping also removes the timer of the running pause, so nothing is left that could wake up
    // later.
    QCOMPARE(backend_->clock().pendingTimers(), 0);
    // A minute is twelve periods of 5 s, so polling that had survived would show up clearly in the
    // request count.
    backend_->clock().advance(60'000);
    backend_->settle();
    QCOMPARE(backend_->requests(), 1);
    QCOMPARE(recorder_->bells(), 1);
}

void TestNotificationsManager::stopWhileInFlightDropsTheAnswer() {
    // The delayed reply opens a gap between request and answer, and the stop has to fall into it.
    // The later wait of 400 is well beyond the delay of 100, so the answer would have come in by
    // then.
    backend_->server().setDelay(test::NotificationsBackend::kOperation, 100);
    manager_->StartNotificationsCheck("false");
    // Without waiting for the request to arrive, the stop could come before it was sent and the
    // test would not cover a request in flight.
    QVERIFY(backend_->waitForRequests(1));
    manager_->StopNotificationsCheck();
    backend_->settle(400);
    QVERIFY(recorder_->raised.isEmpty());
    // A dropped answer leaves no trace: no events, no stored check time and no new pause.
    QVERIFY(backend_->storedCheckTime().isEmpty());
    QCOMPARE(backend_->clock().pendingTimers(), 0);
}

// Stopping before the first start is allowed and must neither change the state nor send anything.
void TestNotificationsManager::stopWhileIdleDoesNothing() {
    manager_->StopNotificationsCheck();
    QVERIFY(!manager_->isChecking());
    QCOMPARE(manager_->routines.count(), 0);
    backend_->settle(50);
    QCOMPARE(backend_->requests(), 0);
}

void TestNotificationsManager::destroyingTheManagerEndsPolling() {
    startAndAnswer("false");
    QCOMPARE(backend_->clock().pendingTimers(), 1);
    recorder_.reset();
    // The manager is destroyed in the middle of a pause without StopNotificationsCheck(), so its
    // destruction alone has to remove the timer.
    manager_.reset();
    QCOMPARE(backend_->clock().pendingTimers(), 0);
    backend_->clock().advance(10'000);
    backend_->settle();
    QCOMPARE(backend_->requests(), 1);
}

void TestNotificationsManager::nothingRunsBetweenPolls() {
    startAndAnswer("false");
    for (int poll = 2; poll <= 3; ++poll) {
        backend_->platform().tick(3);
        // The pause is a single timer and not a wait repeated on each frame: three frames pass and
        // nobody is waiting for the next one.
        QCOMPARE(Platform::instance().frameClock().waiting(), 0);
        QCOMPARE(backend_->clock().pendingTimers(), 1);
        backend_->clock().advance(5000);
        QVERIFY(backend_->platform().waitFor([&] { return recorder_->bells() == poll; }));
    }
}

void TestNotificationsManager::backgroundPausesPolling_data() {
    QTest::addColumn<int>("leaveAfterMs");  // how long after an answer the app goes to the back
    QTest::addColumn<int>("awayMs");        // how long it stays there
    // The app is back 1000 + 2000 = 3000 ms after the answer, while the next poll was due at 5000
    // ms. It must poll at once all the same and not wait out the rest.
    QTest::newRow("between polls, back before the next one was due") << 1000 << 2000;
    QTest::newRow("between polls, back long after") << 1000 << 60000;
    // With 0 the clock does not move before the app leaves, so the pause has only just begun.
    QTest::newRow("right after an answer") << 0 << 10000;
}

// While the app is in the background nothing is asked; back in front one poll goes out at once
// and the usual period follows from its answer.
void TestNotificationsManager::backgroundPausesPolling() {
    QFETCH(int, leaveAfterMs);
    QFETCH(int, awayMs);
    auto& state = ApplicationState::instance();
    startAndAnswer("false");
    QCOMPARE(backend_->requests(), 1);
    backend_->clock().advance(leaveAfterMs);
    state.setActive(false);
    // Being in the background is a pause and not a stop: isChecking() stays true, which is what
    // allows the restart on return.
    QVERIFY(manager_->isChecking());
    // Time passes in steps of one second with a frame after each, so work that is tied to timers
    // or to frames would both get its chance to run.
    for (int elapsed = 0; elapsed < awayMs; elapsed += 1000) {
        backend_->clock().advance(1000);
        backend_->platform().tick();
    }
    // The running pause is cancelled on leaving, not left to expire in the background.
    QCOMPARE(backend_->clock().pendingTimers(), 0);
    QCOMPARE(Platform::instance().frameClock().waiting(), 0);
    QCOMPARE(backend_->requests(), 1);
    QCOMPARE(recorder_->bells(), 1);

    state.setActive(true);
    // The clock has not moved since the return, so this request is due to the return itself.
    QVERIFY(backend_->waitForRequests(2));
    QVERIFY(backend_->platform().waitFor([&] { return recorder_->bells() == 2; }));
    // The new period counts from the answer just received: nothing after 4999 ms, the third
    // request at 5000 ms. What was left of the old pause has no effect.
    backend_->clock().advance(4999);
    backend_->platform().tick(3);
    QCOMPARE(backend_->requests(), 2);
    backend_->clock().advance(1);
    QVERIFY(backend_->waitForRequests(3));

    // Stopped while in the background, it stays stopped on return.
    QVERIFY(backend_->platform().waitFor([&] { return recorder_->bells() == 3; }));
    state.setActive(false);
    // The stop must also cancel the restart that coming back to the front would otherwise bring,
    // so the count stays at 3 requests. Afterwards the shared state is active again for the tests
    // that follow.
    manager_->StopNotificationsCheck();
    state.setActive(true);
    backend_->platform().tick(3);
    QVERIFY(!manager_->isChecking());
    QCOMPARE(backend_->requests(), 3);
}

QTEST_MAIN(TestNotificationsManager)
#include "tst_notifications_manager.moc"
