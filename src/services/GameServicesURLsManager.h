#pragma once

#include <QString>

#include "services/GameServices.h"
#include "services/GameServicesURLsConfig.h"

namespace jardin {

// Turns an operation into the absolute URL of the active environment, from the configuration in
// use (GameServicesURLsConfig::load(), which reads a file only when it has changed).
class GameServicesURLsManager {
  public:
    GameServicesURLsManager() = delete;

    // Base URL of the active environment followed directly by the operation's path (empty when
    // the operation has no entry); placeholders are left in. Throws ConfigurationError (after
    // writing it to the log) when the configuration cannot be loaded or has no base URL for its
    // active environment.
    static QString GetServiceUrl(GameServices serviceName);
    // The configuration's activeDataBase. Throws ConfigurationError as above (minus the base).
    static DatabaseToAim GetActiveDatabaseToAim();

    // The same resolution on a given configuration.
    static QString GetServiceUrl(const GameServicesURLsConfig& config, GameServices serviceName);
};

}  // namespace jardin
