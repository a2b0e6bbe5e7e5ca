#include "TestPlatform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include "runtime/ApplicationState.h"
#include "runtime/Platform.h"
#include "runtime/SettingsStore.h"

namespace jardin::test {

TestPlatform::TestPlatform() {
    QStandardPaths::setTestModeEnabled(true);
    ApplicationState::instance().setActive(true);
    auto& platform = Platform::instance();
    auto clock = std::make_unique<ManualClock>();
    clock_ = clock.get();
    platform.setClock(std::move(clock));
    auto frames = std::make_unique<FrameClock>(true);
    frames_ = frames.get();
    platform.setFrameClock(std::move(frames));
    platform.setSettings(
        std::make_unique<SettingsStore>(dir_.filePath("settings.ini"), QSettings::IniFormat));
    // One service per test program: the programs run in parallel on one keyring.
    platform.setCacheFolder(dir_.filePath("cache"));
    platform.setCredentialService("JardinTest-" + QCoreApplication::applicationName());
    platform.setUrlOpener([this](const QUrl& url) { opened.push_back(url); });
}

TestPlatform::~TestPlatform() {
    // Objects a test handed to deleteLater (QML delegates among them) end with this platform,
    // not under the next test's: their routines wait on this platform's clocks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Platform::instance().reset();
    ApplicationState::instance().setActive(true);
}

void TestPlatform::tick(int count) {
    for (int i = 0; i < count; ++i) {
        QCoreApplication::processEvents();
        frames_->tick();
    }
    // A last pass delivers what the final frame queued.
    QCoreApplication::processEvents();
}

bool TestPlatform::waitFor(const std::function<bool()>& predicate, int timeoutMs) {
    // Real time bounds the wait, not the manual clock. The predicate is tested before the
    // deadline, so one that already holds succeeds even with a time-out of 0.
    QDeadlineTimer deadline(timeoutMs);
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        frames_->tick();
        QThread::msleep(1);
    }
    return true;
}

}  // namespace jardin::test
