/*
 * Keeps settings in memory until a flush by swallowing the update request that would make
 * QSettings write by itself, and by hooking sync() to the application's quit and state signals
 * from both constructors.
 */
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace jardin {

SettingsStore::SettingsStore(QObject* parent) : QSettings(parent) {
    flushWhenLeaving();
}

SettingsStore::SettingsStore(const QString& fileName, Format format, QObject* parent)
    : QSettings(fileName, format, parent) {
    flushWhenLeaving();
}

void SettingsStore::flushWhenLeaving() {
    // Without an application object no hook is made, so the application has to exist before the
    // store is constructed.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &QSettings::sync);
    // Under a plain QCoreApplication the cast gives null and only the quit hook remains.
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
