#include "services/GameServicesURLsConfig.h"

#include <QFile>
#include <QMutex>

#include "services/ConfigurationFileStamp.h"
#include "services/ServicesLog.h"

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

// The last file read, as it was then: its configuration or the error it gave.
struct ReadConfiguration {
    QString path;
    ConfigurationFileStamp stamp;
    std::optional<GameServicesURLsConfig> config;
    std::string error;
};
}  // namespace

GameServicesURLsConfig GameServicesURLsConfig::load() {
    if (overrideValue())
        return *overrideValue();
    const QString path =
        overridePathValue().isEmpty() ? QString::fromLatin1(kResourcePath) : overridePathValue();
    static QMutex mutex;
    static ReadConfiguration last;
    const QMutexLocker lock(&mutex);
    const ConfigurationFileStamp stamp = ConfigurationFileStamp::of(path);
    if (last.path != path || !stamp.isUnchangedSince(last.stamp)) {
        last = ReadConfiguration{path, stamp, std::nullopt, {}};
        try {
            last.config = loadFile(path);
        } catch (const ConfigurationError& error) {
            last.error = error.what();
        }
    }
    if (!last.config)
        throw ConfigurationError(last.error);
    return *last.config;
}

GameServicesURLsConfig GameServicesURLsConfig::loadFile(const QString& path) {
    qCInfo(lcServices).noquote() << "Endpoint configuration read from" << path;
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
