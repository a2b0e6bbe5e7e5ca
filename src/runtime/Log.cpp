/*
 * Passes each message Qt logs first to the previously installed handler and then to the registered
 * listeners, on the thread that logged it. gMutex guards the listener table, and a per-thread flag
 * keeps a listener's own logging from coming back to the listeners.
 */
#include "Log.h"

#include <QMutex>
#include <map>

Q_LOGGING_CATEGORY(lcRuntime, "jardin.runtime")

namespace jardin {

namespace {
QMutex gMutex;
std::map<int, Log::Listener> gListeners;
int gNextId = 1;
QtMessageHandler gPrevious = nullptr;
bool gInstalled = false;
thread_local bool tInListener = false;

void dispatch(const LogLine& line) {
    if (tInListener)
        return;
    std::map<int, Log::Listener> copy;
    {
        // QMutex is not recursive, so the listeners run unlocked on a copy and may add or remove
        // listeners; one removed meanwhile can still get this line.
        QMutexLocker lock(&gMutex);
        copy = gListeners;
    }
    tInListener = true;
    for (auto& [id, listener] : copy)
        listener(line);
    tInListener = false;
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (gPrevious)
        gPrevious(type, context, message);
    LogSeverity severity = LogSeverity::Debug;
    switch (type) {
        case QtDebugMsg:
            severity = LogSeverity::Debug;
            break;
        case QtInfoMsg:
            severity = LogSeverity::Info;
            break;
        case QtWarningMsg:
            severity = LogSeverity::Warning;
            break;
        case QtCriticalMsg:
            severity = LogSeverity::Error;
            break;
        case QtFatalMsg:
            severity = LogSeverity::Exception;
            break;
    }
    dispatch({severity, QString::fromUtf8(context.category ? context.category : ""), message});
}
}  // namespace

void Log::install() {
    QMutexLocker lock(&gMutex);
    if (gInstalled)
        return;
    gInstalled = true;
    gPrevious = qInstallMessageHandler(handler);
}

int Log::addListener(Listener listener) {
    // Must come before the lock, since install() takes the same mutex.
    install();
    QMutexLocker lock(&gMutex);
    int id = gNextId++;
    gListeners.emplace(id, std::move(listener));
    return id;
}

void Log::removeListener(int id) {
    QMutexLocker lock(&gMutex);
    gListeners.erase(id);
}

void Log::exception(const QString& message) {
    // One line in the log stream; the listeners see it once, as an exception.
    tInListener = true;
    // The flag makes dispatch() skip the Error that handler() would derive from this critical
    // message; the direct dispatch below delivers it as Exception instead.
    qCCritical(lcRuntime).noquote() << message;
    tInListener = false;
    dispatch({LogSeverity::Exception, QStringLiteral("jardin.runtime"), message});
}

}  // namespace jardin
