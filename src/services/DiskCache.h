#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <list>
#include <optional>

namespace jardin {

// Byte contents found by a key, kept in one folder under a total size: when a new one does not
// fit, the least recently used leave first. A file is named after a hash of its key, so a key
// (an address from a backend) never becomes a path; files are the owner's only (0600) in a folder
// only the owner enters (0700). The order of use survives a restart through the files' times.
class DiskCache {
  public:
    DiskCache(QString folder, qint64 maxBytes);

    // The content stored for `key`, now the most recently used; nothing when absent or unreadable.
    std::optional<QByteArray> get(const QString& key);
    // Stores `bytes` for `key` as the most recently used; a content larger than the whole cache
    // is not kept.
    void put(const QString& key, const QByteArray& bytes);
    void remove(const QString& key);
    bool contains(const QString& key) const;

    QString folder() const { return folder_; }
    qint64 maxBytes() const { return maxBytes_; }
    qint64 bytes() const { return bytes_; }
    int count() const { return static_cast<int>(index_.size()); }

    // The name of the file that holds `key`'s content.
    static QString fileNameOf(const QString& key);

  private:
    struct Entry {
        QString name;
        qint64 size = 0;
    };
    using Entries = std::list<Entry>;

    void loadIndex();
    bool makeFolder() const;
    void drop(Entries::iterator entry);
    void evictDownTo(qint64 limit);

    QString folder_;
    qint64 maxBytes_;
    qint64 bytes_ = 0;
    Entries byUse_;  // most recently used first
    QHash<QString, Entries::iterator> index_;
};

}  // namespace jardin
