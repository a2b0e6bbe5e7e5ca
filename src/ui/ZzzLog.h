#pragma once

#include <QQueue>
#include <QString>
#include <QStringList>
#include <optional>

#include "runtime/Component.h"
#include "runtime/Log.h"

namespace jardin {

// The on-screen log console: keeps the latest lines of the application log written on the
// user-interface thread and shows them as plain text in a strip along the right screen edge.
class ZzzLog : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quint32 qsize READ qsize WRITE setQsize NOTIFY qsizeChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QStringList lines READ lines NOTIFY textChanged)
    Q_PROPERTY(qreal stripWidth READ stripWidth CONSTANT)
  public:
    enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
    Q_ENUM(LogType)

    static constexpr quint32 kDefaultQueueSize = 15;
    static constexpr qreal kStripWidth = 400;

    explicit ZzzLog(QObject* parent = nullptr) : Component(parent) {}
    ~ZzzLog() override;

    quint32 qsize() const { return qsize_; }
    void setQsize(quint32 size);
    // "\n" followed by the kept entries joined with "\n", oldest at the top.
    QString text() const;
    QStringList lines() const { return myLogQueue; }
    qreal stripWidth() const { return kStripWidth; }
    // Left edge of the strip on a screen this wide (negative on screens narrower than the strip).
    Q_INVOKABLE static qreal stripX(qreal screenWidth) { return screenWidth - kStripWidth; }

    static QString severityName(LogType type);
    static LogType typeOf(LogSeverity severity);

    // Entry handler: one log line with its stack trace and severity.
    void HandleLog(const QString& logString, const QString& stackTrace, LogType type);

  signals:
    void qsizeChanged();
    void textChanged();

  protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void showPending();
    void enqueue(const QString& logString, const QString& stackTrace, LogType type);
    void trim();

    quint32 qsize_ = kDefaultQueueSize;
    QQueue<QString> myLogQueue;
    QList<LogLine> pending_;  // written on this thread, shown on the next turn of its loop
    int listener_ = 0;
};

}  // namespace jardin
