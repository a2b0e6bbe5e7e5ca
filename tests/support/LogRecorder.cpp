/*
 * Registers a listener that stores the messages of matching log lines under a mutex, and removes
 * it on destruction because it captures this object.
 */
#include "LogRecorder.h"

#include "runtime/Log.h"

namespace jardin::test {

LogRecorder::LogRecorder(QString category) : category_(std::move(category)) {
    Log::install();
    listener_ = Log::addListener([this](const LogLine& line) {
        if (!category_.isEmpty() && line.category != category_)
            return;
        QMutexLocker lock(&mutex_);
        lines_.push_back(line.message);
    });
}

LogRecorder::~LogRecorder() {
    Log::removeListener(listener_);
}

QStringList LogRecorder::lines() const {
    QMutexLocker lock(&mutex_);
    // Copied under the lock, so callers can search it while lines still arrive.
    return lines_;
}

void LogRecorder::clear() {
    QMutexLocker lock(&mutex_);
    lines_.clear();
}

}  // namespace jardin::test
