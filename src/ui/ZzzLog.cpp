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
    QThread* uiThread = QThread::currentThread();
    listener_ = Log::addListener([this, uiThread](const LogLine& line) {
        if (QThread::currentThread() == uiThread)
            onLogLine(line);
    });
}

void ZzzLog::onDisable() {
    if (!listener_)
        return;
    Log::removeListener(listener_);
    listener_ = 0;
}

void ZzzLog::onLogLine(const LogLine& line) {
    const LogType type = typeOf(line.severity);
    // The log stream carries no stack trace; where the exception was reported stands for it.
    HandleLog(line.message, line.category, type);
}

void ZzzLog::HandleLog(const QString& logString, const QString& stackTrace, LogType type) {
    myLogQueue.enqueue("[" + severityName(type) + "] : " + logString);
    if (type == LogType::Exception)
        myLogQueue.enqueue(stackTrace);
    trim();
    emit textChanged();
}

void ZzzLog::trim() {
    while (static_cast<quint32>(myLogQueue.size()) > qsize_)
        myLogQueue.dequeue();
}

}  // namespace jardin
