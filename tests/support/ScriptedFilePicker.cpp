/*
 * Stands in for the device's file dialogs: each pick is recorded, takes the next queued answer and
 * delivers it through a zero-length timer.
 */
#include "ScriptedFilePicker.h"

#include <QTimer>

#include "runtime/Platform.h"

namespace jardin::test {

ScriptedFilePicker* ScriptedFilePicker::install() {
    auto picker = std::make_unique<ScriptedFilePicker>();
    // Taken before the move, which leaves `picker` empty.
    auto* raw = picker.get();
    Platform::instance().setFilePicker(std::move(picker));
    return raw;
}

Suspend<std::optional<QString>> ScriptedFilePicker::pickGalleryItem(const QString&,
                                                                    bool videosToo) {
    picks_.append({true, videosToo, {}});
    return answer();
}

Suspend<std::optional<QString>> ScriptedFilePicker::pickFile(const QStringList& fileTypes) {
    picks_.append({false, false, fileTypes});
    return answer();
}

// As a real dialog does, the answer comes on a later turn of the event loop.
Suspend<std::optional<QString>> ScriptedFilePicker::answer() {
    // Taken when the pick is made, not when the timer fires, so overlapping picks get their
    // answers in call order.
    std::optional<QString> path = answers_.isEmpty() ? std::nullopt : answers_.takeFirst();
    return Suspend<std::optional<QString>>([path](auto done) -> std::function<void()> {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [done, path, timer] {
            timer->deleteLater();
            done(path);
        });
        timer->start(0);
        // Cancels a pending answer: disconnecting first ensures `done` is not called afterwards.
        return [timer] {
            timer->disconnect();
            timer->deleteLater();
        };
    });
}

}  // namespace jardin::test
