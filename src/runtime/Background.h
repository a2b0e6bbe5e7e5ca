#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <functional>

#include "Awaitables.h"

namespace jardin {

// Runs `work` on a thread of the pool and resumes the waiting routine with its result on the
// interface thread: `const T value = co_await inBackground<T>([] { return ...; });`. `work` must
// touch nothing the interface thread owns. A routine stopped meanwhile drops the result; the work
// itself runs to its end.
template <typename T>
Suspend<T> inBackground(std::function<T()> work) {
    return Suspend<T>(
        [work = std::move(work)](typename Suspend<T>::Done done) mutable -> std::function<void()> {
            QThreadPool::globalInstance()->start(
                [work = std::move(work), done = std::move(done)]() mutable {
                    T result = work();
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [done = std::move(done), result = std::move(result)]() mutable {
                            done(std::move(result));
                        },
                        Qt::QueuedConnection);
                });
            return nullptr;
        });
}

}  // namespace jardin
