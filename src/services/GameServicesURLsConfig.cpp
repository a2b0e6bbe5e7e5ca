/*
 * Finds and decodes the endpoint configuration, then answers lookups on the decoded copy. Both
 * file sources pass through loadFile and parse, which turn a failure to open or decode into a
 * ConfigurationError. The two overrides are process-wide and start out unset.
 */
#include "services/GameServicesURLsConfig.h"

#include <QFile>

namespace jardin {

namespace {
QString& overridePathValue() {
    static QString path;
    return path;
}
std::optional<GameServicesURLsConfig>& overrideValue() {
    static std::optional<GameServicesURLsConfig> config;
    return config;
}
}  // namespace

GameServicesURLsConfig GameServicesURLsConfig::load() {
    // The in-memory value hides the override path: a path set meanwhile takes effect after
    // clearOverride.
    if (overrideValue())
        return *overrideValue();
    const QString path = overridePathValue();
    return loadFile(path.isEmpty() ? QString::fromLatin1(kResourcePath) : path);
}

GameServicesURLsConfig GameServicesURLsConfig::loadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ConfigurationError(QStringLiteral("the endpoint configuration %1 cannot be read: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    return parse(file.readAll(), path);
}

GameServicesURLsConfig GameServicesURLsConfig::parse(const QByteArray& json,
                                                     const QString& origin) {
    QString error;
    // Absent keys keep their defaults, so "{}" decodes to the development environment with empty
    // lists. The missing base URL then shows up at the lookup, not here.
    auto config = decodeJson<GameServicesURLsConfig>(json, &error);
    if (!config)
        throw ConfigurationError(QStringLiteral("the endpoint configuration %1 is not valid: %2")
                                     .arg(origin, error)
                                     .toStdString());
    return *config;
}

void GameServicesURLsConfig::setOverridePath(const QString& path) {
    overridePathValue() = path;
}

QString GameServicesURLsConfig::overridePath() {
    return overridePathValue();
}

void GameServicesURLsConfig::setOverride(const GameServicesURLsConfig& config) {
    overrideValue() = config;
}

void GameServicesURLsConfig::clearOverride() {
    overrideValue().reset();
}

bool GameServicesURLsConfig::hasOverride() {
    return overrideValue().has_value();
}

std::optional<QString> GameServicesURLsConfig::baseUrlOf(DatabaseToAim environment) const {
    // With duplicates the first entry wins. An entry without a "service" key counts as
    // development, the field's default.
    for (const auto& entry : environmentsToAim)
        if (entry.service == environment)
            return entry.serviceURL;
    return std::nullopt;
}

std::optional<QString> GameServicesURLsConfig::pathOf(GameServices service) const {
    // An entry with an empty url returns empty text, while an operation without an entry returns
    // nothing.
    for (const auto& entry : rawServiceURL)
        if (entry.service == service)
            return entry.url;
    return std::nullopt;
}

}  // namespace jardin
