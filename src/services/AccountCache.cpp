#include "AccountCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "runtime/Platform.h"

namespace jardin {

namespace {

QString& signedInAccount() {
    static QString account;
    return account;
}

std::unique_ptr<DiskCache>& pictureCache() {
    static std::unique_ptr<DiskCache> cache;
    return cache;
}

// The folders above an account's caches, entered by the owner only.
bool makeOwnerFolder(const QString& accountFolder) {
    const QString accounts = QFileInfo(accountFolder).path();
    constexpr auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    return QDir().mkpath(accountFolder) && QFile::setPermissions(accounts, owner) &&
           QFile::setPermissions(accountFolder, owner);
}

}  // namespace

void AccountCache::setAccount(const QString& account) {
    signedInAccount() = account;
}

QString AccountCache::account() {
    return signedInAccount();
}

QString AccountCache::folder() {
    if (signedInAccount().isEmpty())
        return {};
    const QByteArray hash = QCryptographicHash::hash("account:" + signedInAccount().toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(32);
    return Platform::instance().cacheFolder() + QStringLiteral("/accounts/") +
           QString::fromLatin1(hash);
}

DiskCache* AccountCache::pictures() {
    const QString account = folder();
    auto& cache = pictureCache();
    if (account.isEmpty()) {
        cache.reset();
        return nullptr;
    }
    const QString pictures = account + QStringLiteral("/pictures");
    const qint64 megabytes = Platform::instance()
                                 .settings()
                                 .value(kPictureMegabytesKey, kDefaultPictureMegabytes)
                                 .toLongLong();
    const qint64 maxBytes = megabytes * 1024 * 1024;
    if (!cache || cache->folder() != pictures || cache->maxBytes() != maxBytes) {
        if (!makeOwnerFolder(account))
            return nullptr;
        cache.reset();  // the index of the old folder goes before the new one is read
        cache = std::make_unique<DiskCache>(pictures, maxBytes);
    }
    return cache.get();
}

void AccountCache::wipe() {
    const QString account = folder();
    pictureCache().reset();
    if (!account.isEmpty())
        QDir(account).removeRecursively();
}

}  // namespace jardin
