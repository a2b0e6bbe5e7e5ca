#pragma once

#include <QSettings>

namespace jardin {

// The app's key-value settings. A change is kept in memory and written to the file when the store
// is flushed: by sync(), when the application leaves the foreground, when it quits and when the
// store is destroyed. QSettings by itself rewrites the file on the next event-loop turn after
// every change, which for a value written every few seconds (the notification check time) means a
// file write per poll. Writers that must reach the disk at once call sync().
//
// The file holds the account's e-mail and the push registration token: only its owner may read
// it (0600), in a folder of the owner's alone (0700) when the store creates that folder.
class SettingsStore : public QSettings {
    Q_OBJECT
  public:
    explicit SettingsStore(QObject* parent = nullptr);
    SettingsStore(const QString& fileName, Format format, QObject* parent = nullptr);

    // Writes the pending changes and keeps the file owner-only.
    void sync();

    // Flushes when `state` is anything but active (the app goes to the background).
    void applicationStateChanged(Qt::ApplicationState state);

  protected:
    bool event(QEvent* event) override;

  private:
    void flushWhenLeaving();
    void keepOwnerOnly();
};

}  // namespace jardin
