#pragma once

#include <QByteArray>
#include <QString>

namespace jardin::test {

// A self-signed server certificate and its key, written as PEM files (OpenSSL).
struct TestCertificate {
    QString certPath, keyPath;
    QByteArray pem;            // the certificate
    QByteArray der;            // the certificate, DER
    QByteArray publicKeyBits;  // the subjectPublicKey bit string content, as OpenSSL reads it
};

// `subjectAltNames` as OpenSSL writes them, e.g. "IP:127.0.0.1,DNS:localhost". `rsa` chooses an
// RSA-2048 key instead of P-256.
bool writeTestCertificate(const QString& directory, const QString& name,
                          const QString& subjectAltNames, bool rsa, TestCertificate& out);

}  // namespace jardin::test
