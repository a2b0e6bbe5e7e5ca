#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "Routine.h"

namespace jardin {

// The platform's protected credential store (Secret Service, Keychain, Keystore).
class CredentialStore {
  public:
    explicit CredentialStore(QString service) : service_(std::move(service)) {}

    // The stored secret, or nothing when there is none or the store cannot be reached.
    Task<std::optional<QString>> read(QString key);
    Task<bool> write(QString key, QString secret);
    Task<bool> remove(QString key);

    const QString& service() const { return service_; }

    // While held, jobs wait instead of starting: the app holds the store until its first frame
    // is drawn, so the keychain's libraries and its D-Bus connection load after it.
    void hold();
    void release();

    // The jobs waiting for the store's release.
    class Gate {
      public:
        // Runs `start` now, or on release while held; the returned ticket withdraws it.
        int run(std::function<void()> start);
        void withdraw(int ticket);
        void hold() { held_ = true; }
        void release();

      private:
        bool held_ = false;
        int nextTicket_ = 1;
        std::map<int, std::function<void()>> waiting_;
    };

  private:
    QString service_;
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

}  // namespace jardin
