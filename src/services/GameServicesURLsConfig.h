#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

#include "services/GameServices.h"
#include "services/Json.h"

namespace jardin {

// The endpoint configuration cannot be used: the asset is missing or unreadable, or it has no
// base URL for the active environment. A request task that meets it ends without sending.
class ConfigurationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The path of one operation, appended unchanged to the base URL. It may hold placeholder texts
// that the GET and DELETE builders replace.
struct ServicesURLs {
    GameServices service = GameServices::login;
    QString url;
};
JARDIN_RECORD(ServicesURLs, service, url)

// The base URL of one environment.
struct ServiceToAimData {
    DatabaseToAim service = DatabaseToAim::development;
    QString serviceURL;
};
JARDIN_RECORD(ServiceToAimData, service, serviceURL)

// The endpoint configuration asset, read-only at run time. The app builds it in as the resource
// ":/GameConfig/servicesURLsMaster.json"; a file given with setOverridePath (the app's --config
// option or JARDIN_CONFIG) or a value given with setOverride (tests) takes its place.
struct GameServicesURLsConfig {
    DatabaseToAim activeDataBase = DatabaseToAim::development;
    QList<ServicesURLs> rawServiceURL;
    QList<ServiceToAimData> environmentsToAim;

    static constexpr const char* kResourcePath = ":/GameConfig/servicesURLsMaster.json";

    // The configuration in use: the in-memory override, else the override file, else the
    // resource. A file is read once and again only when it has changed (ConfigurationFileStamp);
    // a file that could not be used gives the same error until then. Throws ConfigurationError
    // when it cannot be read.
    static GameServicesURLsConfig load();
    // Reads one configuration file (or resource path). Throws ConfigurationError.
    static GameServicesURLsConfig loadFile(const QString& path);
    // Reads a configuration document. Throws ConfigurationError; `origin` names it in the error.
    static GameServicesURLsConfig parse(const QByteArray& json, const QString& origin);

    // A file to read instead of the resource; empty text goes back to the resource.
    static void setOverridePath(const QString& path);
    static QString overridePath();
    // A configuration to use instead of any file (tests). Cleared by clearOverride.
    static void setOverride(const GameServicesURLsConfig& config);
    static void clearOverride();
    static bool hasOverride();

    // The first environment entry for `environment`, or nothing.
    std::optional<QString> baseUrlOf(DatabaseToAim environment) const;
    // The first path entry for `service`, or nothing.
    std::optional<QString> pathOf(GameServices service) const;
};
JARDIN_RECORD(GameServicesURLsConfig, activeDataBase, rawServiceURL, environmentsToAim)

}  // namespace jardin
