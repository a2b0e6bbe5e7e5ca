#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace jardin {

namespace {

constexpr QFileDevice::Permissions ownerReadWrite = QFileDevice::ReadOwner |
                                                    QFileDevice::WriteOwner |
                                                    QFileDevice::ReadUser | QFileDevice::WriteUser;
constexpr QFileDevice::Permissions ownerFolder =
    ownerReadWrite | QFileDevice::ExeOwner | QFileDevice::ExeUser;

}  // namespace

SettingsStore::SettingsStore(QObject* parent) : QSettings(parent) {
    keepOwnerOnly();
    flushWhenLeaving();
}

SettingsStore::SettingsStore(const QString& fileName, Format format, QObject* parent)
    : QSettings(fileName, format, parent) {
    keepOwnerOnly();
    flushWhenLeaving();
}

void SettingsStore::sync() {
    QSettings::sync();
    keepOwnerOnly();
}

// QSettings writes through QSaveFile, which gives the new file the permissions of the one it
// replaces: a file that exists owner-only before the first write stays owner-only, also when the
// destructor writes it. Later writes only repair a file someone else widened.
void SettingsStore::keepOwnerOnly() {
    const QString path = fileName();
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return;
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    if (!folder.exists()) {
        if (!folder.mkpath(QStringLiteral(".")))
            return;
        QFile::setPermissions(folder.absolutePath(), ownerFolder);
    }
    QFile file(path);
    if (!info.exists() && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    file.close();
    if (file.permissions() != ownerReadWrite)
        file.setPermissions(ownerReadWrite);
}

void SettingsStore::flushWhenLeaving() {
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SettingsStore::sync);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &SettingsStore::applicationStateChanged);
}

void SettingsStore::applicationStateChanged(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive)
        sync();
}

bool SettingsStore::event(QEvent* event) {
    // QSettings posts itself an update request after a change and writes the file when it comes.
    if (event->type() == QEvent::UpdateRequest)
        return true;
    return QSettings::event(event);
}

}  // namespace jardin
