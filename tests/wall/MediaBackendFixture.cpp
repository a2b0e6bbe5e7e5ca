#include "MediaBackendFixture.h"

namespace jardin::test {

bool MediaBackendFixture::startBackend() {
    platform = std::make_unique<TestPlatform>();
    backend = std::make_unique<DemoBackend>();
    return backend->start();
}

void MediaBackendFixture::stopBackend() {
    backend.reset();
    platform.reset();
}

// Valid only between startBackend and stopBackend, as the backend pointer is null otherwise.
QString MediaBackendFixture::media(const QString& name) const {
    return backend->baseUrl() + "/media/" + name;
}

}  // namespace jardin::test
