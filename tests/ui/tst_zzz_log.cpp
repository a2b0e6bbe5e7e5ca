// The on-screen log console: its queue, the severity names, the lines it takes from the log and
// its view.

#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>
#include <thread>

#include "QmlScene.h"
#include "TestPlatform.h"
#include "runtime/QmlModule.h"
#include "runtime/view/ViewObject.h"
#include "ui/UiLog.h"
#include "ui/ZzzLog.h"

JARDIN_IMPORT_QML_MODULE(Jardin_Runtime)
JARDIN_IMPORT_QML_MODULE(Jardin_Ui)

using namespace jardin;
using LogType = ZzzLog::LogType;

// Lets logSeverities_data() use LogSeverity as a column type. The macro has to stand at global
// scope, which is why the name is written out in full.
Q_DECLARE_METATYPE(jardin::LogSeverity)

namespace {

// The entries HandleLog() makes of "line N" at severity Log, with both ends included: numbered(2,
// 16) gives 15 of them.
QStringList numbered(int from, int to) {
    QStringList entries;
    for (int i = from; i <= to; ++i)
        entries << QString("[Log] : line %1").arg(i);
    return entries;
}

}  // namespace

// Lines reach the console in two ways. HandleLog() queues its entry at once and works on a bare
// ZzzLog, while lines from the logging categories arrive only after complete() and one turn of the
// event loop. Tests of the second way therefore call processEvents() before they look.
class ZzzLogTest : public QObject {
    Q_OBJECT
  private slots:
    void queueKeepsTheLatestEntries_data();
    void queueKeepsTheLatestEntries();
    void severityNames_data();
    void severityNames();
    void logSeverities_data();
    void logSeverities();
    void exceptionTakesTwoPlaces();
    void reportedExceptionTakesTwoPlaces();
    void smallerQueueDropsTheOldest();
    void takesLinesFromTheLog();
    void firstFrameStartsTheLog();
    void listensOnlyWhileEnabled();
    void linesOfOtherThreadsAreNotShown();
    void stripSitsOnTheRightEdge_data();
    void stripSitsOnTheRightEdge();
    void viewShowsTheConsole();
    void viewUnderDebugLogging();
};

void ZzzLogTest::queueKeepsTheLatestEntries_data() {
    QTest::addColumn<quint32>("qsize");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("16 lines, 15 kept") << quint32(15) << 16 << numbered(2, 16);
    QTest::newRow("exactly full") << quint32(15) << 15 << numbered(1, 15);
    QTest::newRow("fewer than the size") << quint32(15) << 3 << numbered(1, 3);
    // The last 4 of 10 lines are 7 to 10.
    QTest::newRow("size set by the view") << quint32(4) << 10 << numbered(7, 10);
    // With no room, each line is dropped as it comes, and the text is a single line break.
    QTest::newRow("size 0 keeps nothing") << quint32(0) << 2 << QStringList();
}

void ZzzLogTest::queueKeepsTheLatestEntries() {
    QFETCH(quint32, qsize);
    QFETCH(int, count);
    QFETCH(QStringList, kept);
    ZzzLog console;
    QCOMPARE(console.qsize(), ZzzLog::kDefaultQueueSize);
    console.setQsize(qsize);
    for (int i = 1; i <= count; ++i)
        console.HandleLog(QString("line %1").arg(i), QString(), LogType::Log);
    QCOMPARE(console.lines(), kept);
    // The text begins with a line break, ahead of the first entry.
    QCOMPARE(console.text(), "\n" + kept.join('\n'));
}

// The numbers are written out so that the test also fixes the values of the enum, not just its
// names; reordering LogType breaks it.
void ZzzLogTest::severityNames_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "Error";
    QTest::newRow("1") << 1 << "Assert";
    QTest::newRow("2") << 2 << "Warning";
    QTest::newRow("3") << 3 << "Log";
    QTest::newRow("4") << 4 << "Exception";
}

void ZzzLogTest::severityNames() {
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(ZzzLog::severityName(static_cast<LogType>(type)), name);
    ZzzLog console;
    console.HandleLog("mensaje", "trace", static_cast<LogType>(type));
    // Only the front entry is compared, because an exception also queues its trace behind the
    // message.
    QCOMPARE(console.lines().front(), "[" + name + "] : mensaje");
}

// Debug and Info both end up as Log, so the console cannot tell them apart. No severity here maps
// to Assert.
void ZzzLogTest::logSeverities_data() {
    QTest::addColumn<LogSeverity>("severity");
    QTest::addColumn<LogType>("type");
    QTest::newRow("debug") << LogSeverity::Debug << LogType::Log;
    QTest::newRow("info") << LogSeverity::Info << LogType::Log;
    QTest::newRow("warning") << LogSeverity::Warning << LogType::Warning;
    QTest::newRow("critical") << LogSeverity::Error << LogType::Error;
    QTest::newRow("exception") << LogSeverity::Exception << LogType::Exception;
}

void ZzzLogTest::logSeverities() {
    QFETCH(LogSeverity, severity);
    QFETCH(LogType, type);
    QCOMPARE(ZzzLog::typeOf(severity), type);
}

void ZzzLogTest::exceptionTakesTwoPlaces() {
    ZzzLog console;
    console.HandleLog("boom", "at PostManager::LoadPage", LogType::Exception);
    QCOMPARE(console.lines(), QStringList({"[Exception] : boom", "at PostManager::LoadPage"}));
    // Two entries and 14 more make 16, one above the default size of 15. The exception's message
    // is dropped and its trace stays behind alone: the queue counts entries and does not keep the
    // pair together.
    for (int i = 1; i <= 14; ++i)
        console.HandleLog(QString("line %1").arg(i), QString(), LogType::Log);
    QCOMPARE(console.lines(), QStringList{"at PostManager::LoadPage"} + numbered(1, 14));
}

void ZzzLogTest::reportedExceptionTakesTwoPlaces() {
    ZzzLog console;
    console.complete();
    // An ordinary error takes one place; it is the exception after it that adds a second entry,
    // here the category name "jardin.runtime" in place of a trace.
    qCCritical(lcUi).noquote() << "a plain error";
    Log::exception("routine failed");
    QCoreApplication::processEvents();
    QCOMPARE(console.lines(), QStringList({"[Error] : a plain error",
                                           "[Exception] : routine failed", "jardin.runtime"}));
}

void ZzzLogTest::smallerQueueDropsTheOldest() {
    ZzzLog console;
    for (int i = 1; i <= 6; ++i)
        console.HandleLog(QString("line %1").arg(i), QString(), LogType::Log);
    // The queue is trimmed by the change of size itself, without waiting for the next line: of 6
    // entries, 5 and 6 remain.
    console.setQsize(2);
    QCOMPARE(console.lines(), numbered(5, 6));
}

void ZzzLogTest::takesLinesFromTheLog() {
    ZzzLog console;
    console.complete();
    qCDebug(lcUi).noquote() << "depurando";
    qCInfo(lcUi).noquote() << "informando";
    qCWarning(lcUi).noquote() << "avisando";
    qCCritical(lcUi).noquote() << "fallando";
    QVERIFY(console.lines().isEmpty());  // shown on the next turn of the event loop
    // One turn delivers all four waiting lines, in the order they were logged.
    QCoreApplication::processEvents();
    QCOMPARE(console.lines(), QStringList({"[Log] : depurando", "[Log] : informando",
                                           "[Warning] : avisando", "[Error] : fallando"}));
}

void ZzzLogTest::firstFrameStartsTheLog() {
    test::TestPlatform platform;
    ZzzLog console;
    console.complete();
    // The greeting is not written by complete() but on the first frame. Tests that run the event
    // loop without a frame therefore do not list it among the expected lines.
    QVERIFY(console.lines().isEmpty());
    platform.tick();
    QCOMPARE(console.lines(), QStringList{"[Log] : Started up logging."});
    QCOMPARE(console.text(), QString("\n[Log] : Started up logging."));
}

void ZzzLogTest::listensOnlyWhileEnabled() {
    ViewObject view;
    ZzzLog console;
    console.setViewObject(&view);
    console.complete();
    qCWarning(lcUi).noquote() << "uno";
    // Delivers "uno" while the view is still active, so that the next step tests only what is
    // logged while it is hidden.
    QCoreApplication::processEvents();
    view.setActive(false);
    // Logged while the view is inactive, this line is lost for good: it does not turn up when the
    // view is shown again.
    qCWarning(lcUi).noquote() << "dos";
    QCoreApplication::processEvents();
    view.setActive(true);
    qCWarning(lcUi).noquote() << "tres";
    QCoreApplication::processEvents();
    QCOMPARE(console.lines(), QStringList({"[Warning] : uno", "[Warning] : tres"}));
}

void ZzzLogTest::linesOfOtherThreadsAreNotShown() {
    ZzzLog console;
    console.complete();
    // Logs from a second thread through the same category as the line below, so the thread is the
    // only thing that sets the two apart.
    std::thread other([] { qCWarning(lcUi).noquote() << "desde otro hilo"; });
    // Joined first, so the other thread's line is surely logged before the event loop runs; had it
    // been queued, it would show up in the same turn as the second line.
    other.join();
    qCWarning(lcUi).noquote() << "desde la interfaz";
    QCoreApplication::processEvents();
    QCOMPARE(console.lines(), QStringList{"[Warning] : desde la interfaz"});
}

// The strip is 400 px wide and its left edge is the screen width less 400: 1080 gives 680. On a
// narrower screen the result goes negative, 360 - 400 = -40, so the strip keeps its right edge in
// place and runs off the left side.
void ZzzLogTest::stripSitsOnTheRightEdge_data() {
    QTest::addColumn<qreal>("screenWidth");
    QTest::addColumn<qreal>("x");
    QTest::newRow("phone") << 1080.0 << 680.0;
    QTest::newRow("exactly the strip") << 400.0 << 0.0;
    QTest::newRow("narrower than the strip") << 360.0 << -40.0;
}

void ZzzLogTest::stripSitsOnTheRightEdge() {
    QFETCH(qreal, screenWidth);
    QFETCH(qreal, x);
    QCOMPARE(ZzzLog::stripX(screenWidth), x);
}

void ZzzLogTest::viewShowsTheConsole() {
    test::TestPlatform platform;
    test::QmlScene scene;
    QObject* root = scene.load(R"(
import QtQuick
import Jardin.Ui

Item {
    width: 360
    height: 640
    ZzzLogView { anchors.fill: parent; qsize: 3 }
}
)",
                               QUrl("qrc:/test/ZzzLogSmoke.qml"));
    QVERIFY2(root, qPrintable(scene.errorString()));
    // The first frame writes the greeting that the text is expected to hold below.
    platform.tick(2);

    auto* console = root->findChild<ZzzLog*>();
    QVERIFY(console);
    // The size comes from the view's qsize property, which shows that the QML value reaches the
    // component.
    QCOMPARE(console->qsize(), quint32(3));
    auto* text = scene.item("zzzLogText");
    QVERIFY(text);
    QCOMPARE(text->property("text").toString(), QString("\n[Log] : Started up logging."));
    // The root is 360 px wide, so the strip starts at -40 and keeps its full width of 400; its
    // height follows the root's 640.
    QCOMPARE(text->x(), -40.0);
    QCOMPARE(text->y(), 0.0);
    QCOMPARE(text->width(), 400.0);
    QCOMPARE(text->height(), 640.0);

    qCWarning(lcUi).noquote() << "sin conexión";
    // The line arrives by way of the event loop, so the comparison is repeated until the text has
    // it or the time runs out.
    QTRY_COMPARE(text->property("text").toString(),
                 QString("\n[Log] : Started up logging.\n[Warning] : sin conexión"));
    // The strip follows a change of width without a reload: 1080 - 400 = 680.
    root->setProperty("width", 1080);
    QCOMPARE(text->x(), 680.0);
    QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.firstWarning()));
    scene.destroyRoot();
}

// With every debug category on, the engine logs while it creates and binds items; the console
// takes those lines on the next turn of the event loop, never inside the engine's own work.
void ZzzLogTest::viewUnderDebugLogging() {
    test::TestPlatform platform;
    // Set before the scene is loaded, so that the engine's lines about creating and binding the
    // items are logged too.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    // Filter rules apply to the whole program. The guard clears them also when a failed check
    // returns early from the test.
    const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    test::QmlScene scene;
    // The two repeaters of 20 items each give the engine plenty to create and bind around the
    // console, one of them inside a Loader.
    QObject* root = scene.load(R"(
import QtQuick
import Jardin.Ui

Item {
    width: 360
    height: 640
    Repeater {
        model: 20
        Text { text: "fila " + index; y: index * 20 }
    }
    ZzzLogView { anchors.fill: parent; qsize: 50 }
    Loader {
        active: true
        sourceComponent: Repeater { model: 20; Rectangle { width: index; height: index } }
    }
}
)",
                               QUrl("qrc:/test/ZzzLogDebug.qml"));
    QVERIFY2(root, qPrintable(scene.errorString()));
    platform.tick(3);
    auto* console = root->findChild<ZzzLog*>();
    QVERIFY(console);
    qCDebug(lcUi).noquote() << "depurando la consola";
    QVERIFY(console->lines().filter("depurando la consola").isEmpty());  // not yet: queued
    // Searches for the entry instead of comparing the whole list, because the engine's own debug
    // lines may stand around it.
    QTRY_VERIFY(!console->lines().filter("[Log] : depurando la consola").isEmpty());
    // Whatever else was logged, the view has to show exactly the component's current text.
    QCOMPARE(scene.item("zzzLogText")->property("text").toString(), console->text());
    scene.destroyRoot();
}

// The view tests create Qt Quick items, which need a GUI application rather than the guiless one.
QTEST_MAIN(ZzzLogTest)
#include "tst_zzz_log.moc"
