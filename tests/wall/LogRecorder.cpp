/*
 * A listener registered with the log from construction to destruction appends each message whose
 * category equals the recorder's own.
 */
#include "LogRecorder.h"

namespace jardin::test {

LogRecorder::LogRecorder(QString category) : category_(std::move(category)) {
    Log::install();
    listener_ = Log::addListener([this](const LogLine& line) {
        if (line.category == category_)
            lines_.push_back(line.message);
    });
}

LogRecorder::~LogRecorder() {
    // The listener captures this, so it must not outlive the object.
    Log::removeListener(listener_);
}

}  // namespace jardin::test
