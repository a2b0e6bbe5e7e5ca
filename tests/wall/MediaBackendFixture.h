#pragma once

#include <QString>
#include <memory>

#include "DemoBackend.h"
#include "TestPlatform.h"

namespace jardin::test {

// The manual clocks and the demo backend for one test function, whose media are fetched by name.
// Stopping drops the pictures nothing holds any more, so each test starts with an empty store.
class MediaBackendFixture {
  protected:
    bool startBackend();
    void stopBackend();
    QString media(const QString& name) const;

    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<DemoBackend> backend;
};

}  // namespace jardin::test
