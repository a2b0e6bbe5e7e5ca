#include "LogRecorder.h"

#include "runtime/Log.h"

namespace jardin::test {

LogRecorder::LogRecorder(QString category) : category_(std::move(category)) {
    Log::install();
    listener_ = Log::addListener([this](const LogLine& line) {
        if (category_.isEmpty() || line.category == category_)
            lines_.push_back(line.message);
    });
}

LogRecorder::~LogRecorder() {
    Log::removeListener(listener_);
}

}  // namespace jardin::test
