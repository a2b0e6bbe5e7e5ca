/*
 * Joins a demo server to the endpoint configuration and session token that the services under test
 * use. start() comes first, as it points the configuration at the running server.
 */
#include "DemoBackend.h"

#include "ServicesTestConfig.h"
#include "services/SessionToken.h"

namespace jardin::test {

DemoBackend::DemoBackend(Options options)
    : server_(std::make_unique<server::DemoServer>(std::move(options))) {}

DemoBackend::~DemoBackend() {
    server_->stop();
    ServicesTestConfig::reset();
    SessionToken::clear();
}

bool DemoBackend::start() {
    if (!server_->start())
        return false;
    // The port is ephemeral, so the address is read only after the server has started.
    ServicesTestConfig::pointAt(baseUrl());
    return true;
}

QString DemoBackend::baseUrl() const {
    return QString::fromStdString(server_->baseUrl());
}

bool DemoBackend::signIn(const QString& email) {
    const std::string token = server_->issueTokenFor(email.toStdString());
    // An empty token means an unknown account; the session keeps its previous token.
    if (token.empty())
        return false;
    SessionToken::set(QString::fromStdString(token));
    return true;
}

QList<DemoBackend::ReceivedRequest> DemoBackend::received(const QString& operation) const {
    QList<ReceivedRequest> out;
    for (auto& request : server_->receivedRequests())
        if (operation.isEmpty() || request.operation == operation.toStdString())
            out.push_back(request);
    return out;
}

}  // namespace jardin::test
