// Every operation the app issues, against every fault the demo server can give it: the screen that
// issues it must not crash, must end in its failure state, must keep what the user typed or
// picked, and must leave no routine waiting and nothing in flight. The rows are operation × fault;
// adding an operation is one line in operations(). A summary of the outcomes is printed at the
// end (and written to fault-table.txt in the test output folder).

#include <QDir>
#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <memory>

#include "AuthoringProbes.h"
#include "FamilyProbes.h"
#include "FaultProbe.h"
#include "MessageHistoryProbes.h"
#include "SessionProbes.h"
#include "StaffProbes.h"
#include "StudentProbes.h"
#include "runtime/Platform.h"
#include "services/NetworkLimits.h"
#include "services/SessionExpiry.h"
#include "services/WebClient.h"
#include "session/AutoLoginController.h"

using namespace jardin;
using namespace jardin::test;

namespace {

// One operation of the app and the screen component that issues it.
struct OperationRow {
    QString function;  // the test function that runs the line's faults (FAULT_ROWS below)
    QString operation;
    QString component;
    ProbeFactory make;
};

// One line per operation the app issues: the test function that runs it, its name in the
// catalogue, the component that issues it and the probe that drives that component (FamilyProbes.h,
// AuthoringProbes.h, StaffProbes.h, MessageHistoryProbes.h, StudentProbes.h, SessionProbes.h). An
// operation of a component that has a probe is only its line; a new component also needs its probe:
// a FaultProbe with arrange (the screen up to the moment before the request), act (the request as
// the user makes it), verify (the screen after each fault), owners (whose routines must end) and
// failureState (its line in the summary). Its test function is one more line, FAULT_ROWS in the
// class below.
// clang-format off
const QList<OperationRow>& operations() {
    static const QList<OperationRow> rows = {
        {"login",                           "login",                       "LoginManager",                   probe<LoginProbe>()},
        {"loginRenewal",                    "login",                       "LoginManager (renewal)",         probe<RenewalProbe>()},
        {"firebaseFCM",                     "firebaseFCM",                 "FirebaseController",             probe<PushUploadProbe>()},
        {"post",                            "post",                        "PostManager",                    probe<WallPageProbe>()},
        {"gallery",                         "gallery",                     "GaleryManager",                  probe<GalleryProbe>()},
        {"calendar",                        "calendar",                    "CalendarManager",                probe<CalendarProbe>()},
        {"conversation",                    "conversation",                "MessagesManager",                probe<ConversationListProbe>()},
        {"openConversation",                "openConversation",            "ConversationMessagesPanel",      probe<ThreadRefreshProbe>()},
        {"sendMessage",                     "sendMessage",                 "SendMessageButton",              probe<SendMessageProbe>()},
        {"deleteMessage",                   "deleteMessage",               "LocalMessagePrefab",             probe<DeleteMessageProbe>()},
        {"getNotificationsRead",            "getNotificationsRead",        "NotificationsManager",           probe<NotificationsProbe>()},
        {"parent",                          "parent",                      "ProfileManager",                 probe<ProfileProbe>()},
        {"getCategoryWithID",               "getCategoryWithID",           "ContentManager",                 probe<CategoryProbe>()},
        {"getSubcategoryCatalogWithID",     "getSubcategoryCatalogWithID", "ContentManager",                 probe<SubcategoryProbe>()},
        {"getCatalogDocumentsWithID",       "getCatalogDocumentsWithID",   "ContentManager",                 probe<DocumentsProbe>()},
        {"addToFavorites",                  "addToFavorites",              "ContentManager",                 probe<AddFavouriteProbe>()},
        {"removeFromFavorites",             "removeFromFavorites",         "ContentManager",                 probe<RemoveFavouriteProbe>()},
        {"createParentPost",                "createParentPost",            "CreateParentPostManager",        probe<FamilyCreateProbe>()},
        {"addMultimediaToFamilyPost",       "addMultimediaToPost",         "CreateParentPostManager",        probe<FamilyUploadProbe>()},
        {"getFilters",                      "getFilters",                  "TeacherFiltersManager",          probe<FiltersProbe>()},
        {"getReceiversByFilter",            "getReceiversByFilter",        "TeacherFiltersManager",          probe<ReceiversProbe>()},
        {"createTeacherPost",               "createTeacherPost",           "CreatePostManager",              probe<StaffCreateProbe>()},
        {"addMultimediaToStaffPost",        "addMultimediaToPost",         "CreatePostManager",              probe<StaffUploadProbe>()},
        {"postCalendarEvent",               "postCalendarEvent",           "CreateEventManager",             probe<EventProbe>()},
        {"createConversation",              "createConversation",          "CreateConversationManager",      probe<ConversationCreationProbe>()},
        {"getTeacherPost",                  "getTeacherPost",              "TeacherPostManager",             probe<PostHistoryProbe>()},
        {"getSinglePostData",               "getSinglePostData",           "TeacherPostManager",             probe<PostDetailsProbe>()},
        {"deletePost",                      "deletePost",                  "DeleteManagementElementManager", probe<DeletePostProbe>()},
        {"getEventListManagement",          "getEventListManagement",      "TeacherCalendarManager",         probe<EventHistoryProbe>()},
        {"getEventByID",                    "getEventByID",                "TeacherCalendarManager",         probe<EventDetailsProbe>()},
        {"deleteEvent",                     "deleteEvent",                 "DeleteManagementElementManager", probe<DeleteEventProbe>()},
        {"getMessageListManagementUnread",  "getMessageListManagement",    "NotificationsTeachersManager",   probe<StaffUnreadProbe>()},
        {"getMessageListManagement",        "getMessageListManagement",    "TechaerMessageManager",          probe<MessageListProbe>()},
        {"getMessageListManagementRebuild", "getMessageListManagement",    "MessageUserReceiverObject",      probe<MessageRebuildProbe>()},
        {"getSingleConversationInfo",       "getSingleConversationInfo",   "TechaerMessageManager",          probe<MessageDetailsProbe>()},
        {"getAllCourses",                   "getAllCourses",               "GetAlumni",                      probe<CoursesProbe>()},
        {"parentRedCircle",                 "parent",                      "Student",                        probe<RedCircleProbe>()},
        {"parentGuardian",                  "parent",                      "InfoStudent",                    probe<GuardianProbe>()},
        {"putInfoChild",                    "putInfoChild",                "EditInfoStudent",                probe<ChildSaveProbe>()},
        {"getParentFullProfile",            "getParentFullProfile",        "ParentFullInfo",                 probe<MessagesTitleProbe>()},
        {"createUser",                      "createUser",                  "AddUserManager",                 probe<CreateUserProbe>()},
    };
    return rows;
}
// clang-format on

const QList<ServerFault> kFaults = {
    ServerFault::RefuseConnection, ServerFault::NoAnswer,        ServerFault::Unauthorized,
    ServerFault::ServerError,      ServerFault::TruncatedBody,   ServerFault::MalformedJson,
    ServerFault::WrongShapeJson,   ServerFault::EmptyOperations, ServerFault::OversizedBody,
    ServerFault::LateAnswer,
};

// Short column titles of the summary, in the order of kFaults.
const QStringList kFaultColumns = {"refused",   "no answer", "401",   "500",   "truncated",
                                   "malformed", "shape",     "empty", "20 MB", "late"};

// The whole request's time-out in the table: a request the server never answers ends this soon.
constexpr int kTimeoutMs = 400;

struct Outcome {
    int operation;
    int fault;
    bool passed;
    QString state;
};

}  // namespace

// The rows of one line of operations(), one per fault: a test function per line keeps each
// function short whatever the number of lines.
#define FAULT_ROWS(function) \
    void function##_data() { \
        faults_data();       \
    }                        \
    void function() {        \
        faults();            \
    }

class TestFaultTable : public QObject {
    Q_OBJECT

    QList<Outcome> outcomes_;

    static int currentLine();
    void faults_data();
    void faults();
    void runRow(const OperationRow& row, ServerFault fault, Outcome& outcome);
    void sharedChecks(FaultBench& bench, FaultProbe& probe, const QString& operation,
                      ServerFault fault);
    void retryCreatesNoMore(FaultBench& bench, FaultProbe& probe, const QString& operation,
                            qint64 recordsBefore, qint64 keptBefore);
    QString summary() const;

  private slots:
    void initTestCase();
    void cleanupTestCase();
    FAULT_ROWS(login)
    FAULT_ROWS(loginRenewal)
    FAULT_ROWS(firebaseFCM)
    FAULT_ROWS(post)
    FAULT_ROWS(gallery)
    FAULT_ROWS(calendar)
    FAULT_ROWS(conversation)
    FAULT_ROWS(openConversation)
    FAULT_ROWS(sendMessage)
    FAULT_ROWS(deleteMessage)
    FAULT_ROWS(getNotificationsRead)
    FAULT_ROWS(parent)
    FAULT_ROWS(getCategoryWithID)
    FAULT_ROWS(getSubcategoryCatalogWithID)
    FAULT_ROWS(getCatalogDocumentsWithID)
    FAULT_ROWS(addToFavorites)
    FAULT_ROWS(removeFromFavorites)
    FAULT_ROWS(createParentPost)
    FAULT_ROWS(addMultimediaToFamilyPost)
    FAULT_ROWS(getFilters)
    FAULT_ROWS(getReceiversByFilter)
    FAULT_ROWS(createTeacherPost)
    FAULT_ROWS(addMultimediaToStaffPost)
    FAULT_ROWS(postCalendarEvent)
    FAULT_ROWS(createConversation)
    FAULT_ROWS(getTeacherPost)
    FAULT_ROWS(getSinglePostData)
    FAULT_ROWS(deletePost)
    FAULT_ROWS(getEventListManagement)
    FAULT_ROWS(getEventByID)
    FAULT_ROWS(deleteEvent)
    FAULT_ROWS(getMessageListManagementUnread)
    FAULT_ROWS(getMessageListManagement)
    FAULT_ROWS(getMessageListManagementRebuild)
    FAULT_ROWS(getSingleConversationInfo)
    FAULT_ROWS(getAllCourses)
    FAULT_ROWS(parentRedCircle)
    FAULT_ROWS(parentGuardian)
    FAULT_ROWS(putInfoChild)
    FAULT_ROWS(getParentFullProfile)
    FAULT_ROWS(createUser)
};

void TestFaultTable::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // Every line has its test function and every function its line.
    QStringList functions;
    for (int m = metaObject()->methodOffset(); m < metaObject()->methodCount(); ++m) {
        const QByteArray name = metaObject()->method(m).name();
        if (metaObject()->indexOfMethod(name + "_data()") >= 0)
            functions << QString::fromLatin1(name);
    }
    QStringList lines;
    for (const OperationRow& row : operations())
        lines << row.function;
    QCOMPARE(functions, lines);
}

int TestFaultTable::currentLine() {
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    for (int o = 0; o < operations().size(); ++o)
        if (operations()[o].function == function)
            return o;
    return -1;
}

void TestFaultTable::faults_data() {
    QTest::addColumn<int>("fault");
    const OperationRow& row = operations()[currentLine()];
    for (int f = 0; f < kFaults.size(); ++f)
        QTest::addRow("%s %s %s", qPrintable(row.operation), qPrintable(row.component),
                      server::faultName(kFaults[f]))
            << f;
}

void TestFaultTable::faults() {
    QFETCH(int, fault);
    const int operation = currentLine();
    Outcome outcome{operation, fault, false, {}};
    auto record = qScopeGuard([&] {
        outcome.passed = !QTest::currentTestFailed();
        outcomes_.append(outcome);
    });
    runRow(operations()[operation], kFaults[fault], outcome);
}

void TestFaultTable::runRow(const OperationRow& row, ServerFault fault, Outcome& outcome) {
    FaultBench bench;
    bench.platform = std::make_unique<TestPlatform>();
    bench.platform->clock().setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    Platform::instance().settings().setValue(NetworkLimits::kTimeoutKey, kTimeoutMs);
    Platform::instance().settings().setValue(NetworkLimits::kUploadTimeoutKey, kTimeoutMs);
    bench.backend = std::make_unique<DemoBackend>();
    QVERIFY(bench.backend->start());

    std::unique_ptr<FaultProbe> probe;
    auto end = qScopeGuard([&] {
        probe.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bench.backend.reset();
        bench.platform.reset();
        AutoLoginController::setUserID(0);
    });
    {
        const auto account = row.make()->account();
        if (!account.isEmpty()) {
            QVERIFY(bench.backend->signIn(account));
            AutoLoginController::setUserID(row.make()->userId());
        }
    }
    probe = row.make();
    outcome.state = probe->failureState(fault);

    probe->arrange(bench);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(bench.waitFor([] { return WebClient::inFlight() == 0; }));
    bench.platform->tick(2);

    bench.log = std::make_unique<LogRecorder>();
    bench.servicesLog = std::make_unique<LogRecorder>(QStringLiteral("jardin.services"));
    QObject expiryListener;
    QObject::connect(&SessionExpiry::instance(), &SessionExpiry::expired, &expiryListener,
                     [&] { ++bench.expiries; });
    const int before = bench.received(row.operation);
    const qint64 records = bench.backend->server().createdRecords(row.operation.toStdString());
    const qint64 kept = bench.backend->server().keptAnswers();
    bench.backend->server().setFault(row.operation.toStdString(), fault);

    probe->act(bench);
    QVERIFY2(bench.waitFor([&] {
        return bench.received(row.operation) > before && WebClient::inFlight() == 0 &&
               !SessionExpiry::renewing() && probe->settled(bench);
    }),
             "the screen did not settle after the fault");
    // Queued deliveries (the session expiry) and a few frames of whatever follows the answer: a
    // request it starts is still in flight for the checks below.
    bench.platform->tick(5);

    probe->verify(bench, fault);
    if (QTest::currentTestFailed())
        return;
    sharedChecks(bench, *probe, row.operation, fault);
    if (fault == ServerFault::LateAnswer && records >= 0)
        retryCreatesNoMore(bench, *probe, row.operation, records, kept);
}

// The late answer's creation was stored: the user's retry of it is answered with it, and nothing
// is made twice.
void TestFaultTable::retryCreatesNoMore(FaultBench& bench, FaultProbe& probe,
                                        const QString& operation, qint64 recordsBefore,
                                        qint64 keptBefore) {
    auto& server = bench.backend->server();
    // The client gave up before the server was done: its answer kept is the end of the creation.
    QVERIFY(bench.waitFor([&] { return server.keptAnswers() > keptBefore; }));
    // One creation may make several records (a conversation per family of a group).
    const qint64 made = server.createdRecords(operation.toStdString());
    QVERIFY(made > recordsBefore);
    server.setFault(operation.toStdString(), ServerFault::None);
    const int sent = bench.received(operation);
    probe.retry(bench);
    QVERIFY2(bench.waitFor([&] {
        return bench.received(operation) > sent && WebClient::inFlight() == 0 &&
               probe.settled(bench);
    }),
             "the screen did not settle after the retry");
    bench.platform->tick(5);
    QVERIFY(bench.waitFor([] { return WebClient::inFlight() == 0; }));
    QCOMPARE(server.createdRecords(operation.toStdString()), made);
}

void TestFaultTable::sharedChecks(FaultBench& bench, FaultProbe& probe, const QString& operation,
                                  ServerFault fault) {
    QCOMPARE(WebClient::inFlight(), 0);
    for (const RoutineOwner& owner : probe.owners())
        QVERIFY2(owner.running() == owner.keeps,
                 qPrintable(QStringLiteral("%1 still runs %2 routines (keeps %3)")
                                .arg(owner.name)
                                .arg(owner.running())
                                .arg(owner.keeps)));
    QCOMPARE(bench.platform->frames().waiting(), 0);

    // Each failure is logged as its kind.
    const LogRecorder& log = *bench.log;
    // An upload without a time-out of its own ends when nothing moved for the time-out.
    if (fault == ServerFault::NoAnswer || fault == ServerFault::LateAnswer)
        QVERIFY(log.contains(QStringLiteral("no answer within %1 ms").arg(kTimeoutMs)) ||
                log.contains(QStringLiteral("no byte moved for %1 ms").arg(kTimeoutMs)));
    if (fault == ServerFault::OversizedBody)
        QVERIFY(log.contains("is larger than"));
    if (requestFailed(fault))
        QVERIFY2(!bench.servicesLog->lines().isEmpty(), "the failed request was not logged");
    if (fault == ServerFault::MalformedJson)
        QVERIFY(log.contains("could not decode the answer of " + operation));
    // A refused session that could not be renewed ends it.
    if (probe.endsTheSession(fault, operation))
        QVERIFY(bench.expiries >= 1);
    else
        QCOMPARE(bench.expiries, 0);
}

namespace {
// How many different values a column of operations() holds.
int distinct(QString OperationRow::*column) {
    QSet<QString> values;
    for (const OperationRow& row : operations())
        values.insert(row.*column);
    return values.size();
}
}  // namespace

QString TestFaultTable::summary() const {
    QString out;
    int passed = 0;
    for (const Outcome& outcome : outcomes_)
        passed += outcome.passed;
    out += QStringLiteral(
               "Fault table: %1 operations issued by %2 components (%3 lines) x %4 faults = "
               "%5 rows run; %6 as required, %7 not\n")
               .arg(distinct(&OperationRow::operation))
               .arg(distinct(&OperationRow::component))
               .arg(operations().size())
               .arg(kFaults.size())
               .arg(outcomes_.size())
               .arg(passed)
               .arg(outcomes_.size() - passed);
    out +=
        QStringLiteral(
            "Faults: refused = connection shut unanswered, no answer = held past the %1 ms "
            "time-out, "
            "truncated = connection closed halfway through the body, 20 MB = over the 16 MB limit, "
            "late = the operation done and stored but its answer held past the time-out (these "
            "five reach the screens as network errors; after a late answer of a creation the "
            "user's retry must make nothing twice); 401, 500 = HTTP errors; malformed = "
            "cut JSON, shape = data of the wrong type, empty = {\"operations\":[]} (these three "
            "answer 200)\n")
            .arg(kTimeoutMs);
    out += QStringLiteral("%1 %2").arg("operation", -28).arg("component", -31);
    for (const QString& column : kFaultColumns)
        out += QStringLiteral(" %1").arg(column, -9);
    out += '\n';
    for (int o = 0; o < operations().size(); ++o) {
        QString line = QStringLiteral("%1 %2")
                           .arg(operations()[o].operation, -28)
                           .arg(operations()[o].component, -31);
        QStringList order;                    // the failure states, in fault order
        QMap<QString, QStringList> faultsOf;  // the faults that leave each state
        for (int f = 0; f < kFaults.size(); ++f) {
            QString cell = QStringLiteral("-");
            for (const Outcome& outcome : outcomes_) {
                if (outcome.operation != o || outcome.fault != f)
                    continue;
                cell = outcome.passed ? QStringLiteral("ok") : QStringLiteral("FAILED");
                if (!order.contains(outcome.state))
                    order << outcome.state;
                faultsOf[outcome.state] << kFaultColumns[f];
            }
            line += QStringLiteral(" %1").arg(cell, -9);
        }
        if (order.isEmpty())
            continue;  // not run (a selection of rows)
        out += line.trimmed() + '\n';
        QStringList states;
        for (const QString& state : order)
            states << (order.size() == 1 ? state : state + " (" + faultsOf[state].join(", ") + ")");
        if (!states.isEmpty())
            out += QStringLiteral("    %1\n").arg(states.join("; "));
    }
    return out;
}

void TestFaultTable::cleanupTestCase() {
    const QString text = summary();
    std::fputs(qPrintable(text), stdout);
    std::fflush(stdout);
    const QString folder = qEnvironmentVariable("JARDIN_TEST_OUTPUT", QDir::tempPath());
    QDir().mkpath(folder);
    QFile file(folder + "/fault-table.txt");
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

QTEST_MAIN(TestFaultTable)
#include "tst_fault_table.moc"
