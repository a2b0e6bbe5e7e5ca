/*
 * Runs a demo server together with a manual-clock platform and reports which notification requests
 * arrived. The server must start first, because the configuration needs its address and the
 * session a token it issued. The counts are read anew from the server's record on each call, so
 * waitForRequests() can poll them.
 */
#include "NotificationsBackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QtTest>

#include "ServicesTestConfig.h"
#include "runtime/Platform.h"
#include "services/SessionToken.h"

namespace jardin::test {

NotificationsBackend::NotificationsBackend()
    : server_(std::make_unique<server::DemoServer>(server::DemoServer::Options{})),
      platform_(std::make_unique<TestPlatform>()) {
    if (!server_->start())
        qFatal("the demo server did not start");
    ServicesTestConfig::pointAt(QString::fromStdString(server_->baseUrl()));
    SessionToken::set(QString::fromStdString(server_->issueTokenFor(kFamily)));
}

NotificationsBackend::~NotificationsBackend() {
    SessionToken::clear();
    // The platform goes while the server is still running, and the server stops last.
    platform_.reset();
    server_->stop();
}

int NotificationsBackend::requests() const {
    int count = 0;
    for (const auto& request : server_->receivedRequests())
        if (request.operation == kOperation)
            ++count;
    return count;
}

QString NotificationsBackend::lastQuery() const {
    // Each match overwrites the one before, so the latest remains, or an empty string without any.
    QString query;
    for (const auto& request : server_->receivedRequests())
        if (request.operation == kOperation)
            query = QString::fromStdString(request.query);
    return query;
}

bool NotificationsBackend::waitForRequests(int count) {
    return platform_->waitFor([&] { return requests() >= count; });
}

void NotificationsBackend::settle(int milliseconds) {
    // Measures real time; the manual clock does not move.
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QString NotificationsBackend::storedCheckTime() const {
    return Platform::instance().settings().value("getNotificationDate").toString();
}

}  // namespace jardin::test
