#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "runtime/Clock.h"
#include "runtime/FrameClock.h"

namespace jardin::test {

// Installs the manual clocks, a throwaway settings file and a recorder for the URL opener; undoes
// it all when destroyed.
class TestPlatform {
  public:
    TestPlatform();
    ~TestPlatform();

    ManualClock& clock() { return *clock_; }
    FrameClock& frames() { return *frames_; }
    // Runs `count` frames, letting the event loop deliver network answers in between.
    void tick(int count = 1);
    // Processes events until the predicate holds, running a frame each turn; false on time-out.
    bool waitFor(const std::function<bool()>& predicate, int timeoutMs = 15000);

    QList<QUrl> opened;

  private:
    QTemporaryDir dir_;
    ManualClock* clock_;
    FrameClock* frames_;
};

}  // namespace jardin::test
