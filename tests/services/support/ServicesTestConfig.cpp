/*
 * Makes endpoint configurations for tests by loading the shipped one and swapping its base URLs,
 * then installs or removes the result as an override.
 */
#include "ServicesTestConfig.h"

#include <QFile>

namespace jardin::test {

GameServicesURLsConfig ServicesTestConfig::shipped() {
    // The resource when the test binary carries it, otherwise the source file.
    if (QFile::exists(QString::fromLatin1(GameServicesURLsConfig::kResourcePath)))
        return GameServicesURLsConfig::loadFile(
            QString::fromLatin1(GameServicesURLsConfig::kResourcePath));
    return GameServicesURLsConfig::loadFile(QStringLiteral(JARDIN_SERVICES_CONFIG_FILE));
}

GameServicesURLsConfig ServicesTestConfig::pointingAt(const QString& baseUrl) {
    GameServicesURLsConfig config = shipped();
    config.activeDataBase = DatabaseToAim::development;
    // Every environment is redirected, so switching the active one still reaches the test server.
    for (auto& environment : config.environmentsToAim)
        environment.serviceURL = baseUrl;
    return config;
}

void ServicesTestConfig::pointAt(const QString& baseUrl) {
    GameServicesURLsConfig::setOverride(pointingAt(baseUrl));
}

// Clears the override path too, which pointAt() does not set, so a test that set one itself is
// also undone.
void ServicesTestConfig::reset() {
    GameServicesURLsConfig::clearOverride();
    GameServicesURLsConfig::setOverridePath(QString());
}

}  // namespace jardin::test
