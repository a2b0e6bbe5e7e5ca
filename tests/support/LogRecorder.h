#pragma once

#include <QStringList>

namespace jardin::test {

// Collects the log lines written while it lives: of one category, or of all when none is given.
class LogRecorder {
  public:
    explicit LogRecorder(QString category = {});
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const QStringList& lines() const { return lines_; }
    QStringList matching(const QString& text) const { return lines_.filter(text); }
    bool contains(const QString& text) const { return !matching(text).isEmpty(); }
    QString all() const { return lines_.join('\n'); }
    void clear() { lines_.clear(); }

  private:
    QString category_;
    QStringList lines_;
    int listener_;
};

}  // namespace jardin::test
