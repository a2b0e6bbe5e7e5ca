#pragma once

#include <QStringList>

#include "runtime/Log.h"

namespace jardin::test {

// Collects the log lines of one category while it lives.
class LogRecorder {
  public:
    explicit LogRecorder(QString category = QStringLiteral("jardin.wall"));
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const QStringList& lines() const { return lines_; }
    QStringList matching(const QString& text) const { return lines_.filter(text); }
    void clear() { lines_.clear(); }

  private:
    QString category_;
    QStringList lines_;
    int listener_;
};

}  // namespace jardin::test
