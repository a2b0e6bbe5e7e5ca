#include "DocumentDownload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include "runtime/Platform.h"
#include "services/GameServicesURLsConfig.h"
#include "wall/MediaDownload.h"
#include "wall/WallLog.h"

namespace jardin {

namespace {

constexpr qsizetype kMaxNameLength = 80;

QByteArray contentTypeOf(const WebResponse& response) {
    for (const auto& [name, value] : response.headers)
        if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Letters, digits, '-', '_' and inner dots only: no separator, no "..", no hidden file.
QString safeFileName(const QString& lastSegment) {
    QString name;
    for (const QChar c : lastSegment.left(kMaxNameLength)) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                           c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.');
        name += plain ? c : QLatin1Char('_');
    }
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("documento") : name;
}

bool save(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

QString DocumentDownload::cachePath(const QString& url, const QByteArray& contentType) {
    QString name = safeFileName(QUrl(url).fileName());
    if (QFileInfo(name).suffix().isEmpty()) {
        const QString type = QString::fromLatin1(contentType).section(QLatin1Char(';'), 0, 0);
        const QString suffix = QMimeDatabase().mimeTypeForName(type.trimmed()).preferredSuffix();
        if (!suffix.isEmpty())
            name += QLatin1Char('.') + suffix;
    }
    const QByteArray folder =
        QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/documents/") + QString::fromLatin1(folder) + QLatin1Char('/') + name;
}

bool DocumentDownload::isBackendAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return false;
    std::optional<QString> base;
    try {
        const GameServicesURLsConfig config = GameServicesURLsConfig::load();
        base = config.baseUrlOf(config.activeDataBase);
    } catch (const ConfigurationError&) {
        return false;
    }
    if (!base)
        return false;
    const QUrl backend(*base);
    const auto portOf = [](const QUrl& u) { return u.port(u.scheme() == u"https" ? 443 : 80); };
    return scheme == backend.scheme().toLower() &&
           url.host().compare(backend.host(), Qt::CaseInsensitive) == 0 &&
           portOf(url) == portOf(backend);
}

Task<DocumentDownload::Outcome> DocumentDownload::open(QString url) {
    if (!isBackendAddress(QUrl(url))) {
        // The scheme only: the address came from outside and is not ours to log.
        qCWarning(lcWall).noquote()
            << "Refused to open a document that is not on the backend:" << QUrl(url).scheme();
        co_return Outcome::Refused;
    }
    std::optional<WebResponse> response = co_await MediaDownload::fetch(url);
    if (!response)
        co_return Outcome::Failed;
    const QString path = cachePath(url, contentTypeOf(*response));
    if (!save(path, response->body)) {
        qCWarning(lcWall) << "Could not keep the document in the cache";
        co_return Outcome::Failed;
    }
    Platform::instance().openUrl(QUrl::fromLocalFile(path));
    co_return Outcome::Opened;
}

}  // namespace jardin
