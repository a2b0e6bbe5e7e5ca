/*
 * Builds the platform before the backend and takes them down in reverse, then drops the pictures
 * that the test no longer holds.
 */
#include "MediaBackendFixture.h"

#include "runtime/PictureStore.h"

namespace jardin::test {

bool MediaBackendFixture::startBackend() {
    platform = std::make_unique<TestPlatform>();
    backend = std::make_unique<DemoBackend>();
    return backend->start();
}

void MediaBackendFixture::stopBackend() {
    backend.reset();
    platform.reset();
    PictureStore::instance().releaseUnreferenced();
}

// Valid only between startBackend and stopBackend, as the backend pointer is null otherwise.
QString MediaBackendFixture::media(const QString& name) const {
    return backend->baseUrl() + "/media/" + name;
}

}  // namespace jardin::test
