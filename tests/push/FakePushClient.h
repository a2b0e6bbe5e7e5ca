/*
 * Stands in for the push service in tests: the two requests stay suspended in separate queues
 * until the matching answer method runs, so a test picks their order and results.
 */
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "runtime/PushClient.h"

namespace jardin::test {

// A push-messaging client that answers only when the test says so.
class FakePushClient final : public PushClient {
    Q_OBJECT
  public:
    using PushClient::PushClient;

    Suspend<int> checkAndFixDependencies() override;
    Suspend<std::optional<QString>> getToken() override;
    QObject* defaultApp() override { return &app_; }

    // Counts cancelled calls too, until an answer passes over them.
    int pendingDependencyChecks() const { return static_cast<int>(dependencyChecks_.size()); }
    int pendingTokenRequests() const { return static_cast<int>(tokenRequests_.size()); }
    // Complete the oldest waiting call; false when none waits.
    bool answerDependencies(int status);
    // An empty optional is itself an answer, a retrieval that produced no token; it differs from
    // not answering.
    bool answerToken(const std::optional<QString>& token);

  private:
    template <typename T>
    struct Pending {
        std::function<void(T)> done;
        std::shared_ptr<bool> cancelled;
    };
    template <typename T>
    static Suspend<T> waitFor(QList<Pending<T>>& queue);
    template <typename T>
    static bool answer(QList<Pending<T>>& queue, T value);

    QObject app_;
    // Suspended calls refer to these queues by reference, so this object must outlive them.
    QList<Pending<int>> dependencyChecks_;
    QList<Pending<std::optional<QString>>> tokenRequests_;
};

}  // namespace jardin::test
