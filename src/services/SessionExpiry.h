#pragma once

#include <QObject>
#include <functional>

#include "runtime/Awaitables.h"
#include "runtime/Routine.h"

namespace jardin {

struct WebRequest;
struct WebResponse;

// A session the backend refuses (a 401 of any operation but login, for a request that carried a
// token). The request task pattern asks for a renewal in place and sends the refused request
// again once with the new token; only when the session cannot be renewed is `expired` raised,
// and the session module asks the user to sign in (see LoginManager). The signal is delivered
// on the next event-loop turn, after the refused requests got their answers, never inside the
// routine that got the 401, so a receiver may stop every routine.
class SessionExpiry : public QObject {
    Q_OBJECT
  public:
    static constexpr auto kExpiredText = "Tu sesión expiró. Vuelve a iniciar sesión.";

    // Signs in again in place; true once a new token of the same user is in the session.
    using Renewal = std::function<Task<bool>()>;

    static SessionExpiry& instance();

    // The session module's renewal. Without one a refused session expires at once.
    static void setRenewal(Renewal renewal);

    // The answer refuses the session the request carried.
    static bool refused(const WebRequest& request, const WebResponse& response);
    // Waits until the session that `request` carried is renewed: one renewal for every request
    // refused meanwhile, none when the session was renewed since the request was built. False
    // when it cannot be renewed; `expired` follows. A session whose renewal failed is not renewed
    // again: later refusals of it are false at once, and told no more.
    static Suspend<bool> renewed(const WebRequest& request);
    // The renewed session was refused too: the user must sign in.
    static void expire();

    // A renewal is under way, or its outcome not yet handed to the requests that waited for it.
    static bool renewing();

  signals:
    void expired();

  private:
    SessionExpiry() = default;
};

}  // namespace jardin
