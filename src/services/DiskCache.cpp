#include "DiskCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "services/ServicesLog.h"

namespace jardin {

namespace {

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;
constexpr qsizetype kNameLength = 64;

bool isCacheFileName(const QString& name) {
    if (name.size() != kNameLength)
        return false;
    for (const QChar c : name)
        if (!c.isDigit() && (c < QLatin1Char('a') || c > QLatin1Char('f')))
            return false;
    return true;
}

}  // namespace

DiskCache::DiskCache(QString folder, qint64 maxBytes)
    : folder_(std::move(folder)), maxBytes_(std::max<qint64>(0, maxBytes)) {
    loadIndex();
    evictDownTo(maxBytes_);
}

QString DiskCache::fileNameOf(const QString& key) {
    return QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void DiskCache::loadIndex() {
    const QDir dir(folder_);
    if (!dir.exists())
        return;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
    for (const QFileInfo& file : files) {
        if (!isCacheFileName(file.fileName()))
            continue;
        const auto entry = byUse_.insert(byUse_.end(), Entry{file.fileName(), file.size()});
        index_.insert(entry->name, entry);
        bytes_ += entry->size;
    }
}

bool DiskCache::makeFolder() const {
    if (!QDir().mkpath(folder_) || !QFile::setPermissions(folder_, kOwnerFolder)) {
        qCWarning(lcServices).noquote() << "The cache folder cannot be made:" << folder_;
        return false;
    }
    return true;
}

bool DiskCache::contains(const QString& key) const {
    return index_.contains(fileNameOf(key));
}

std::optional<QByteArray> DiskCache::get(const QString& key) {
    const auto found = index_.constFind(fileNameOf(key));
    if (found == index_.constEnd())
        return std::nullopt;
    const Entries::iterator entry = *found;
    QFile file(folder_ + QLatin1Char('/') + entry->name);
    if (!file.open(QIODevice::ReadOnly)) {
        drop(entry);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    byUse_.splice(byUse_.begin(), byUse_, entry);
    return bytes;
}

void DiskCache::put(const QString& key, const QByteArray& bytes) {
    remove(key);
    if (bytes.size() > maxBytes_ || !makeFolder())
        return;
    evictDownTo(maxBytes_ - bytes.size());
    const QString name = fileNameOf(key);
    const QString path = folder_ + QLatin1Char('/') + name;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit() ||
        !QFile::setPermissions(path, kOwnerFile)) {
        qCWarning(lcServices).noquote() << "A cache file cannot be written in" << folder_;
        QFile::remove(path);
        return;
    }
    byUse_.push_front(Entry{name, bytes.size()});
    index_.insert(name, byUse_.begin());
    bytes_ += bytes.size();
}

void DiskCache::remove(const QString& key) {
    const auto found = index_.constFind(fileNameOf(key));
    if (found != index_.constEnd())
        drop(*found);
}

void DiskCache::drop(Entries::iterator entry) {
    QFile::remove(folder_ + QLatin1Char('/') + entry->name);
    bytes_ -= entry->size;
    index_.remove(entry->name);
    byUse_.erase(entry);
}

void DiskCache::evictDownTo(qint64 limit) {
    while (!byUse_.empty() && bytes_ > limit)
        drop(std::prev(byUse_.end()));
}

}  // namespace jardin
