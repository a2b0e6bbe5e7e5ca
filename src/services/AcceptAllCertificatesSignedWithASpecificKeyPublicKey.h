#pragma once

#include <QByteArray>
#include <QString>

namespace jardin {

// The server-certificate validator that the request builders attach to each request.
//
// The platform's standard TLS validation (trusted chain, validity period, host name) always
// applies in full, before this validator is asked; a certificate that fails it is refused by the
// TLS layer. When a pinned key is configured, the certificate's subject public key must also
// match it, or the connection is refused (the request ends with a network error).
//
// The pinned key, PUB_KEY, is a configuration setting with no built-in value: the key bytes of
// the server certificate's subject public key (the content of the subjectPublicKey bit string)
// as hexadecimal text, read from the settings key "PUB_KEY". Empty or absent: no pinning.
class AcceptAllCertificatesSignedWithASpecificKeyPublicKey {
  public:
    static constexpr const char* kSettingsKey = "PUB_KEY";

    // The configured pinned key (trimmed), or empty.
    static QString PUB_KEY();

    // Called with the server's certificate (DER) once standard validation accepted it: true
    // accepts the connection. Without a pinned key every such certificate is accepted.
    bool ValidateCertificate(const QByteArray& certificateData) const;

    // The key bytes of a DER certificate's subject public key; empty when it cannot be parsed.
    static QByteArray subjectPublicKey(const QByteArray& certificateDer);
};

}  // namespace jardin
