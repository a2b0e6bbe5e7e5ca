#pragma once

#include <QString>

#include "services/GameServicesURLsConfig.h"

namespace jardin::test {

// Points the endpoint configuration at a test backend: the paths of the real configuration asset
// (the file the app builds in), every environment's base URL replaced. Undone by reset().
class ServicesTestConfig {
  public:
    // The configuration asset as the app ships it.
    static GameServicesURLsConfig shipped();
    // The shipped paths with every environment's base URL replaced by `baseUrl`, development
    // being the environment in use.
    static GameServicesURLsConfig pointingAt(const QString& baseUrl);
    // Installs pointingAt(baseUrl) as the configuration in use.
    static void pointAt(const QString& baseUrl);
    // Back to the built-in resource (or nothing, when the test binary has none).
    static void reset();
};

}  // namespace jardin::test
