#pragma once

#include <QString>
#include <memory>

#include "DemoServer.h"
#include "TestPlatform.h"

namespace jardin::test {

// The demo backend on loopback with the manual clocks, the app's endpoint configuration pointed
// at it and the session of the demo family with unread news (3 messages, 2 posts, 1 event).
class NotificationsBackend {
  public:
    static constexpr auto kOperation = "getNotificationsRead";
    static constexpr auto kFamily = "familia.gomez@jardin.demo";

    NotificationsBackend();
    ~NotificationsBackend();

    server::DemoServer& server() { return *server_; }
    TestPlatform& platform() { return *platform_; }
    ManualClock& clock() { return platform_->clock(); }

    // Requests that reached getNotificationsRead so far.
    int requests() const;
    // The query of the latest of them ("read=false").
    QString lastQuery() const;
    // Processes events until `count` requests arrived.
    bool waitForRequests(int count);
    // Lets the event loop run for a while without expecting anything.
    void settle(int milliseconds = 150);
    // The stored time of the latest check, or empty.
    QString storedCheckTime() const;

  private:
    std::unique_ptr<server::DemoServer> server_;
    std::unique_ptr<TestPlatform> platform_;
};

}  // namespace jardin::test
