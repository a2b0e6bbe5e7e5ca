#pragma once

// What one row of the fault table runs: a screen component that issues one operation, driven as
// the view layer drives it against the demo server, with the operation answering with one fault.
//
// A probe brings its screen to where the operation is issued next (arrange), issues it as the
// user would (act), and then checks the state the screen must be left in for that fault (verify).
// The table itself checks what every row shares: the request reached the server, nothing is in
// flight, no routine of the probe's components is left beyond those the screen keeps by design,
// nothing waits on a frame, and the failure was logged as its kind.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "DemoBackend.h"
#include "LogRecorder.h"
#include "ServerFault.h"
#include "TestPlatform.h"
#include "runtime/Component.h"
#include "services/SessionExpiry.h"

namespace jardin::test {

using server::ServerFault;

// What a row runs against: a fresh platform and demo server, and every log line of the row.
struct FaultBench {
    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<DemoBackend> backend;
    std::unique_ptr<LogRecorder> log;          // every line of the row, from the fault on
    std::unique_ptr<LogRecorder> servicesLog;  // the request task pattern's lines
    int expiries = 0;                          // SessionExpiry::expired raised during the row

    ManualClock& clock() { return platform->clock(); }
    bool waitFor(const std::function<bool()>& predicate, int timeoutMs = 15000) {
        return platform->waitFor(predicate, timeoutMs);
    }
    // Requests of the operation that reached the server.
    int received(const QString& operation) const { return backend->received(operation).size(); }
};

// How the client sees each fault.
inline bool noHttpAnswer(ServerFault fault) {
    return fault == ServerFault::RefuseConnection || fault == ServerFault::NoAnswer ||
           fault == ServerFault::TruncatedBody || fault == ServerFault::OversizedBody ||
           fault == ServerFault::LateAnswer;
}
inline bool httpError(ServerFault fault) {
    return fault == ServerFault::Unauthorized || fault == ServerFault::ServerError;
}
// Transport and HTTP errors: what the request task pattern calls a failed request.
inline bool requestFailed(ServerFault fault) {
    return noHttpAnswer(fault) || httpError(fault);
}
// What a screen tells for a failed send: its own text, but for a refused session that could not
// be renewed, which only signing in again mends.
inline QString failureTextFor(ServerFault fault, const QString& otherwise) {
    return fault == ServerFault::Unauthorized ? QString::fromUtf8(SessionExpiry::kExpiredText)
                                              : otherwise;
}
// A 200 whose body is not the envelope the operation's record fits.
inline bool undecodable(ServerFault fault) {
    return fault == ServerFault::MalformedJson || fault == ServerFault::WrongShapeJson;
}
// An operation whose answer is not read (a deletion, a favourite, a save) succeeded: the answer is
// still the envelope with an operation and no error, only its data is of another shape.
inline bool unreadAnswerSucceeds(ServerFault fault) {
    return fault == ServerFault::WrongShapeJson;
}

// A component and the routines it may keep once the failure is handled (a poll or refresh chain
// that goes on, waiting on the clock).
struct RoutineOwner {
    RoutineOwner(const Component* component, int keeps = 0)
        : name(component ? component->metaObject()->className() : "(none)"),
          running([component] { return component ? component->routines.count() : 0; }),
          keeps(keeps) {}
    RoutineOwner(QString name, std::function<int()> running, int keeps = 0)
        : name(std::move(name)), running(std::move(running)), keeps(keeps) {}

    QString name;
    std::function<int()> running;
    int keeps;
};

class FaultProbe {
  public:
    virtual ~FaultProbe() = default;

    // The demo account the row signs in with; empty: none (the login panel).
    virtual QString account() const { return QStringLiteral("familia.gomez@jardin.demo"); }
    virtual qint32 userId() const { return 1; }

    // Brings the screen to where the operation comes next; runs before the fault is set.
    virtual void arrange(FaultBench&) {}
    // Issues the operation as the user would.
    virtual void act(FaultBench&) = 0;
    // Issues it again as the user would after the failure (the same tap, unless the screen offers
    // a retry of its own).
    virtual void retry(FaultBench& bench) { act(bench); }
    // The screen has finished reacting (beyond "nothing in flight").
    virtual bool settled(FaultBench&) { return true; }
    // The screen's state after the fault (QVERIFY / QCOMPARE inside).
    virtual void verify(FaultBench&, ServerFault) = 0;
    // Whose routines must have ended.
    virtual QList<RoutineOwner> owners() const = 0;
    // How the state checked by verify() reads in the summary ("alerta, textos conservados").
    virtual QString failureState(ServerFault) const = 0;
    // The fault ends the session (SessionExpiry::expired): a refused session of any operation
    // but login.
    virtual bool endsTheSession(ServerFault fault, const QString& operation) const {
        return fault == ServerFault::Unauthorized && operation != QLatin1String("login");
    }
};

using ProbeFactory = std::function<std::unique_ptr<FaultProbe>()>;

template <typename Probe>
ProbeFactory probe() {
    return [] { return std::make_unique<Probe>(); };
}

}  // namespace jardin::test
