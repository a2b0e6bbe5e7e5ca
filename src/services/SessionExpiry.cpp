#include "services/SessionExpiry.h"

#include <QList>
#include <QMetaObject>
#include <utility>

#include "services/SessionToken.h"
#include "services/WebClient.h"
#include "services/WebServicesUtility.h"

namespace jardin {

namespace {

struct Waiter {
    int id;
    std::function<void(bool)> done;
};

struct RenewalState {
    SessionExpiry::Renewal renewal;
    Routines routines;
    QList<Waiter> waiters;
    int nextWaiter = 0;
    bool delivering = false;  // the answers are on their way to the refused requests
    // The bearer header of the session whose renewal failed: a request refused with it later
    // fails at once, without another renewal nor another expiry.
    QByteArray failedBearer;
};

RenewalState& state() {
    static auto* renewal = new RenewalState;
    return *renewal;
}

Routine renewalRoutine() {
    const QByteArray refusedBearer = WebServicesUtility::bearerHeaderValue();
    const bool renewed = state().renewal ? co_await state().renewal() : false;
    if (!renewed)
        state().failedBearer = refusedBearer;
    const QList<Waiter> waiters = std::exchange(state().waiters, {});
    state().delivering = true;
    // The refused requests go on in the next turn of the event loop, and the expiry after them.
    QMetaObject::invokeMethod(
        &SessionExpiry::instance(),
        [waiters, renewed] {
            state().delivering = false;
            for (const Waiter& waiter : waiters)
                waiter.done(renewed);
            if (!renewed)
                emit SessionExpiry::instance().expired();
        },
        Qt::QueuedConnection);
}

}  // namespace

SessionExpiry& SessionExpiry::instance() {
    static auto* expiry = new SessionExpiry;
    return *expiry;
}

void SessionExpiry::setRenewal(Renewal renewal) {
    state().renewal = std::move(renewal);
}

bool SessionExpiry::refused(const WebRequest& request, const WebResponse& response) {
    if (response.httpStatus != 401 || !response.service || *response.service == GameServices::login)
        return false;
    // Without a session there is nothing to renew: the request was refused for want of one.
    const auto carried = request.header("Authorization");
    return carried && *carried != WebServicesUtility::bearerHeaderValue(QString());
}

Suspend<bool> SessionExpiry::renewed(const WebRequest& request) {
    const auto carried = request.header("Authorization");
    const bool renewedSince =
        !SessionToken::value().isEmpty() && carried != WebServicesUtility::bearerHeaderValue();
    const bool failedBefore = carried && *carried == state().failedBearer;
    return Suspend<bool>(
        [renewedSince, failedBefore](Suspend<bool>::Done done) -> std::function<void()> {
            if (renewedSince || failedBefore) {
                done(renewedSince);
                return {};
            }
            const int id = ++state().nextWaiter;
            state().waiters.append({id, std::move(done)});
            if (state().routines.count() == 0)
                state().routines.start(renewalRoutine());
            return [id] {
                state().waiters.removeIf([id](const Waiter& waiter) { return waiter.id == id; });
            };
        });
}

void SessionExpiry::expire() {
    QMetaObject::invokeMethod(&instance(), &SessionExpiry::expired, Qt::QueuedConnection);
}

bool SessionExpiry::renewing() {
    return state().routines.count() > 0 || state().delivering;
}

}  // namespace jardin
