#include "services/ConfigurationFileStamp.h"

#include <sys/stat.h>

#include <QFile>

#include <ctime>

namespace jardin {

namespace {
constexpr qint64 kNsPerSecond = 1000000000;

qint64 nanoseconds(const timespec& time) {
    return static_cast<qint64>(time.tv_sec) * kNsPerSecond + time.tv_nsec;
}
}  // namespace

ConfigurationFileStamp ConfigurationFileStamp::of(const QString& path) {
    ConfigurationFileStamp stamp;
    if (path.startsWith(QLatin1Char(':'))) {
        stamp.found = stamp.resource = true;
        return stamp;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    stamp.takenNs = nanoseconds(now);
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return stamp;
    stamp.found = true;
    stamp.size = static_cast<qint64>(status.st_size);
    stamp.inode = static_cast<quint64>(status.st_ino);
    stamp.modifiedNs = nanoseconds(status.st_mtim);
    return stamp;
}

bool ConfigurationFileStamp::isUnchangedSince(const ConfigurationFileStamp& earlier) const {
    if (!found || !earlier.found || resource != earlier.resource)
        return false;
    if (resource)
        return true;
    return size == earlier.size && inode == earlier.inode && modifiedNs == earlier.modifiedNs &&
           earlier.takenNs - earlier.modifiedNs >= kSettleSeconds * kNsPerSecond;
}

}  // namespace jardin
