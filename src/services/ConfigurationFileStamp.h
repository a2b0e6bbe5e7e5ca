#pragma once

#include <QString>
#include <QtGlobal>

namespace jardin {

// What tells, without reading it, whether a configuration file has changed since it was read:
// its size, inode and modification time. File systems keep modification times in coarse steps,
// so a file written again within the step of its last write keeps its time; a file modified
// less than kSettleSeconds before it was read therefore counts as changed, and is read again,
// until it has been left alone that long. Qt resources (":/...") never change.
struct ConfigurationFileStamp {
    static constexpr qint64 kSettleSeconds = 2;

    // The stamp of `path` now.
    static ConfigurationFileStamp of(const QString& path);
    // The file is the same as when `earlier` was taken (just before it was read).
    bool isUnchangedSince(const ConfigurationFileStamp& earlier) const;

    bool found = false;
    bool resource = false;
    qint64 size = 0;
    quint64 inode = 0;
    qint64 modifiedNs = 0;  // since the epoch, as the file system keeps it
    qint64 takenNs = 0;     // the real-time clock when the stamp was taken
};

}  // namespace jardin
