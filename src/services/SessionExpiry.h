#pragma once

#include <QObject>

namespace jardin {

struct WebResponse;

// The one process-wide "the session expired" signal. The request task pattern raises it for a 401
// on any operation but login; the session subsystem reacts (see LoginManager). The signal is
// delivered on the next event-loop turn, never inside the routine that got the 401, so a
// receiver may stop every routine.
class SessionExpiry : public QObject {
    Q_OBJECT
  public:
    static SessionExpiry& instance();

    // Raises `expired` when the answer is a 401 of an operation other than login.
    static void check(const WebResponse& response);

  signals:
    void expired();

  private:
    SessionExpiry() = default;
};

}  // namespace jardin
