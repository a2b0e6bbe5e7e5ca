#pragma once

#include <QMutex>
#include <QStringList>

namespace jardin::test {

// Collects the log lines written while it lives: of one category, or of all when none is given.
// Lines written on other threads (the push client's token event) are collected too.
class LogRecorder {
  public:
    explicit LogRecorder(QString category = {});
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    QStringList lines() const;
    QStringList matching(const QString& text) const { return lines().filter(text); }
    bool contains(const QString& text) const { return !matching(text).isEmpty(); }
    int count(const QString& line) const { return lines().count(line); }
    QString all() const { return lines().join('\n'); }
    void clear();

  private:
    QString category_;
    mutable QMutex mutex_;
    QStringList lines_;
    int listener_;
};

}  // namespace jardin::test
