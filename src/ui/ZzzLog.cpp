#include "ZzzLog.h"

#include <QThread>

#include "UiLog.h"

namespace jardin {

ZzzLog::~ZzzLog() {
    onDisable();
}

void ZzzLog::setQsize(quint32 size) {
    if (qsize_ == size)
        return;
    qsize_ = size;
    emit qsizeChanged();
    trim();
    emit textChanged();
}

QString ZzzLog::text() const {
    return QStringLiteral("\n") + myLogQueue.join(QLatin1Char('\n'));
}

QString ZzzLog::severityName(LogType type) {
    switch (type) {
        case LogType::Error:
            return QStringLiteral("Error");
        case LogType::Assert:
            return QStringLiteral("Assert");
        case LogType::Warning:
            return QStringLiteral("Warning");
        case LogType::Log:
            return QStringLiteral("Log");
        case LogType::Exception:
            return QStringLiteral("Exception");
    }
    return QString();
}

ZzzLog::LogType ZzzLog::typeOf(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Debug:
        case LogSeverity::Info:
            return LogType::Log;
        case LogSeverity::Warning:
            return LogType::Warning;
        case LogSeverity::Error:
            return LogType::Error;
        case LogSeverity::Exception:
            return LogType::Exception;
    }
    return LogType::Log;
}

void ZzzLog::start() {
    qCInfo(lcUi) << "Started up logging.";
}

void ZzzLog::onEnable() {
    if (listener_)
        return;
    // Lines from other threads are not shown; the check must not touch this object there.
    // A line may be written from inside the QML engine's own work (debug logging): it is shown on
    // the next turn of the event loop, when the text binding can be evaluated again safely.
    QThread* uiThread = QThread::currentThread();
    listener_ = Log::addListener([this, uiThread](const LogLine& line) {
        if (QThread::currentThread() != uiThread)
            return;
        pending_.push_back(line);
        if (pending_.size() == 1)
            QMetaObject::invokeMethod(this, &ZzzLog::showPending, Qt::QueuedConnection);
    });
}

void ZzzLog::onDisable() {
    if (!listener_)
        return;
    Log::removeListener(listener_);
    listener_ = 0;
}

void ZzzLog::showPending() {
    // The lines that came during one turn of the event loop change the text once.
    const QList<LogLine> lines = std::exchange(pending_, {});
    for (const LogLine& line : lines)
        enqueue(line.message, line.category, typeOf(line.severity));
    trim();
    emit textChanged();
}

void ZzzLog::HandleLog(const QString& logString, const QString& stackTrace, LogType type) {
    enqueue(logString, stackTrace, type);
    trim();
    emit textChanged();
}

void ZzzLog::enqueue(const QString& logString, const QString& stackTrace, LogType type) {
    // The log stream carries no stack trace; where the exception was reported stands for it.
    myLogQueue.enqueue("[" + severityName(type) + "] : " + logString);
    if (type == LogType::Exception)
        myLogQueue.enqueue(stackTrace);
}

void ZzzLog::trim() {
    while (static_cast<quint32>(myLogQueue.size()) > qsize_)
        myLogQueue.dequeue();
}

}  // namespace jardin
