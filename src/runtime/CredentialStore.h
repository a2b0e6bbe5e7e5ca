#pragma once

#include <QString>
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

  private:
    QString service_;
};

}  // namespace jardin
