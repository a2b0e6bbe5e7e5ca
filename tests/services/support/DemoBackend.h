#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "DemoServer.h"

namespace jardin::test {

// The demo server on an ephemeral loopback port with an in-memory database, and the endpoint
// configuration pointed at it. The database starts as a copy of one seeded once per process.
// Destroying it stops the server, puts the configuration back and clears the session token.
//
//   DemoBackend backend;
//   QVERIFY(backend.start());
//   backend.signIn("familia.gomez@jardin.demo");   // SessionToken = a valid token
class DemoBackend {
  public:
    using Options = server::DemoServer::Options;
    using ReceivedRequest = server::DemoServer::ReceivedRequest;

    explicit DemoBackend(Options options = {});
    ~DemoBackend();
    DemoBackend(const DemoBackend&) = delete;
    DemoBackend& operator=(const DemoBackend&) = delete;

    bool start();
    server::DemoServer& server() { return *server_; }
    QString baseUrl() const;

    // Puts a valid bearer token of that demo account into the session; false when unknown.
    bool signIn(const QString& email);

    // What reached the server, optionally only the requests of one operation.
    QList<ReceivedRequest> received(const QString& operation = QString()) const;
    // Requests the server has answered so far (the answer written), of every operation.
    int answered() const { return server_->answeredCount(); }
    // Of those, the answers 304 (the request's If-None-Match held).
    int answeredUnchanged() const { return server_->unchangedCount(); }

  private:
    std::unique_ptr<server::DemoServer> server_;
};

}  // namespace jardin::test
