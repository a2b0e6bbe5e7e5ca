#pragma once

#include <QNetworkAccessManager>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "Clock.h"
#include "CredentialStore.h"
#include "FilePicker.h"
#include "FrameClock.h"
#include "PushClient.h"

namespace jardin {

// Process-wide access to what the device provides. The app uses the real facilities; tests swap
// in manual clocks, a temporary settings file and a recorder for the URL opener.
class Platform {
  public:
    static Platform& instance();

    Clock& clock();
    FrameClock& frameClock();
    QNetworkAccessManager& network();
    // A SettingsStore unless a test installs another: changes reach the file when it is flushed.
    QSettings& settings();
    CredentialStore& credentials();
    PushClient& push();
    FilePicker& filePicker();
    // The platform's cache folder (QStandardPaths::CacheLocation) unless a test installs another.
    QString cacheFolder() const;

    void setClock(std::unique_ptr<Clock> clock);
    void setFrameClock(std::unique_ptr<FrameClock> frameClock);
    void setSettings(std::unique_ptr<QSettings> settings);
    void setCredentialService(const QString& service);
    void setPushClient(std::unique_ptr<PushClient> push);
    void setFilePicker(std::unique_ptr<FilePicker> picker);
    void setCacheFolder(const QString& folder);

    // Device facilities. The handler may be replaced (tests record instead of acting).
    void openUrl(const QUrl& url);
    void setUrlOpener(std::function<void(const QUrl&)> opener);
    QString appVersion() const;

    // Drops every facility (end of a test or of the process).
    void reset();

  private:
    Platform() = default;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<FrameClock> frameClock_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<CredentialStore> credentials_;
    std::unique_ptr<PushClient> push_;
    std::unique_ptr<FilePicker> filePicker_;
    std::function<void(const QUrl&)> urlOpener_;
    QString cacheFolder_;
};

}  // namespace jardin
