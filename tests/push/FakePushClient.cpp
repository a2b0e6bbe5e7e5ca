/*
 * Holds each client call as a queued callback until a test supplies its value; answering works
 * from the front of the queue and passes over cancelled calls.
 */
#include "FakePushClient.h"

namespace jardin::test {

template <typename T>
Suspend<T> FakePushClient::waitFor(QList<Pending<T>>& queue) {
    return Suspend<T>([&queue](std::function<void(T)> done) -> std::function<void()> {
        // Shared, because the canceller can outlive the queue entry; cancelling after the answer
        // then sets a flag that is no longer read.
        auto cancelled = std::make_shared<bool>(false);
        queue.push_back({std::move(done), cancelled});
        return [cancelled] { *cancelled = true; };
    });
}

template <typename T>
bool FakePushClient::answer(QList<Pending<T>>& queue, T value) {
    while (!queue.isEmpty()) {
        // Taken out before the callback runs, so a callback that asks again appends a fresh entry.
        const Pending<T> pending = queue.takeFirst();
        if (*pending.cancelled)
            continue;
        pending.done(std::move(value));
        return true;
    }
    return false;
}

Suspend<int> FakePushClient::checkAndFixDependencies() {
    return waitFor(dependencyChecks_);
}

Suspend<std::optional<QString>> FakePushClient::getToken() {
    return waitFor(tokenRequests_);
}

bool FakePushClient::answerDependencies(int status) {
    return answer(dependencyChecks_, status);
}

bool FakePushClient::answerToken(const std::optional<QString>& token) {
    return answer(tokenRequests_, token);
}

}  // namespace jardin::test
