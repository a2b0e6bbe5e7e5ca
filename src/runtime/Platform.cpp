#include "Platform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QStandardPaths>

#include "SettingsStore.h"

namespace jardin {

Platform& Platform::instance() {
    static Platform platform;
    return platform;
}

Clock& Platform::clock() {
    // Passing null to setClock() also leads here, to a fresh RealClock.
    if (!clock_)
        clock_ = std::make_unique<RealClock>();
    return *clock_;
}

FrameClock& Platform::frameClock() {
    if (!frameClock_)
        frameClock_ = std::make_unique<FrameClock>();
    return *frameClock_;
}

QNetworkAccessManager& Platform::network() {
    if (!network_)
        network_ = std::make_unique<QNetworkAccessManager>();
    return *network_;
}

QSettings& Platform::settings() {
    if (!settings_)
        settings_ = std::make_unique<SettingsStore>();
    return *settings_;
}

CredentialStore& Platform::credentials() {
    if (!credentials_) {
        // Read once, at first use: an application name set later does not change the store already
        // opened.
        const QString name = QCoreApplication::applicationName();
        credentials_ = std::make_unique<CredentialStore>(name.isEmpty() ? "Jardin" : name);
    }
    return *credentials_;
}

PushClient& Platform::push() {
    if (!push_)
        push_ = std::make_unique<LocalPushClient>();
    return *push_;
}

FilePicker& Platform::filePicker() {
    if (!filePicker_)
        filePicker_ = std::make_unique<QtFilePicker>();
    return *filePicker_;
}

void Platform::setFilePicker(std::unique_ptr<FilePicker> picker) {
    filePicker_ = std::move(picker);
}

void Platform::setPushClient(std::unique_ptr<PushClient> push) {
    push_ = std::move(push);
}

void Platform::setClock(std::unique_ptr<Clock> clock) {
    clock_ = std::move(clock);
}

void Platform::setFrameClock(std::unique_ptr<FrameClock> frameClock) {
    frameClock_ = std::move(frameClock);
}

void Platform::setSettings(std::unique_ptr<QSettings> settings) {
    settings_ = std::move(settings);
}

void Platform::setCredentialService(const QString& service) {
    credentials_ = std::make_unique<CredentialStore>(service);
}

void Platform::openUrl(const QUrl& url) {
    if (urlOpener_) {
        urlOpener_(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

void Platform::setUrlOpener(std::function<void(const QUrl&)> opener) {
    urlOpener_ = std::move(opener);
}

QString Platform::appVersion() const {
    return QCoreApplication::applicationVersion();
}

QString Platform::cacheFolder() const {
    if (!cacheFolder_.isEmpty())
        return cacheFolder_;
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

void Platform::setCacheFolder(const QString& folder) {
    cacheFolder_ = folder;
}

void Platform::reset() {
    clock_.reset();
    frameClock_.reset();
    network_.reset();
    settings_.reset();
    credentials_.reset();
    push_.reset();
    filePicker_.reset();
    urlOpener_ = nullptr;
    cacheFolder_.clear();
}

}  // namespace jardin
