#pragma once

#include <QLoggingCategory>
#include <QString>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcRuntime)

namespace jardin {

enum class LogSeverity { Debug, Info, Warning, Error, Exception };

struct LogLine {
    LogSeverity severity;
    QString category;
    QString message;
};

// Every message written through Qt's logging reaches the listeners (the on-screen console).
class Log {
  public:
    using Listener = std::function<void(const LogLine&)>;

    // Installs the message handler that mirrors each line to the listeners. Idempotent.
    static void install();
    static int addListener(Listener listener);
    static void removeListener(int id);
    // For code that wants to report an exception explicitly.
    static void exception(const QString& message);
};

}  // namespace jardin
