/*
 * Joins the active environment's base URL and an operation's path, loading the configuration anew
 * for each lookup by operation alone. Failures there are logged and rethrown, while the overload
 * that is given a configuration throws without logging.
 */
#include "services/GameServicesURLsManager.h"

#include "services/ServicesLog.h"

namespace jardin {

namespace {
GameServicesURLsConfig loadLogged() {
    try {
        return GameServicesURLsConfig::load();
    } catch (const ConfigurationError& error) {
        qCWarning(lcServices).noquote() << "Configuration error:" << error.what();
        throw;
    }
}
}  // namespace

QString GameServicesURLsManager::GetServiceUrl(GameServices serviceName) {
    // Stays outside the try block because loadLogged has already logged its own failure; inside,
    // the error would be logged twice.
    const GameServicesURLsConfig config = loadLogged();
    try {
        return GetServiceUrl(config, serviceName);
    } catch (const ConfigurationError& error) {
        qCWarning(lcServices).noquote() << "Configuration error:" << error.what();
        throw;
    }
}

QString GameServicesURLsManager::GetServiceUrl(const GameServicesURLsConfig& config,
                                               GameServices serviceName) {
    const auto base = config.baseUrlOf(config.activeDataBase);
    if (!base)
        throw ConfigurationError(
            QStringLiteral("the endpoint configuration has no base URL for the environment %1")
                .arg(environmentName(config.activeDataBase))
                .toStdString());
    // No slash is added: a base ending in "/api" and the path "login" give "/apilogin".
    return *base + config.pathOf(serviceName).value_or(QString());
}

DatabaseToAim GameServicesURLsManager::GetActiveDatabaseToAim() {
    return loadLogged().activeDataBase;
}

}  // namespace jardin
