/*
 * Compares the public key bits of a server certificate with a hexadecimal text from the settings.
 * ValidateCertificate reads the setting first and accepts at once when it is empty, so the check
 * does not touch libcrypto without a pinned key. Otherwise subjectPublicKey parses the DER through
 * the function pointers held by Crypto, and an empty result, whatever its cause, refuses the
 * certificate.
 */
#include "services/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"

#include <openssl/opensslv.h>
#include <openssl/x509.h>

#include <QLibrary>
#include <memory>

#include "runtime/Platform.h"
#include "services/ServicesLog.h"

namespace jardin {

QString AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PUB_KEY() {
    return Platform::instance().settings().value(kSettingsKey).toString().trimmed();
}

namespace {

// The few certificate functions of OpenSSL's libcrypto, loaded on the first check (Qt's TLS
// backend has loaded the library by then): linked into the program, the library would be mapped
// and relocated at every start.
struct Crypto {
    decltype(&d2i_X509) readCertificate = nullptr;
    decltype(&X509_free) freeCertificate = nullptr;
    decltype(&X509_get0_pubkey_bitstr) publicKeyBits = nullptr;
    decltype(&ASN1_STRING_get0_data) stringData = nullptr;
    decltype(&ASN1_STRING_length) stringLength = nullptr;

    bool loaded() const {
        return readCertificate && freeCertificate && publicKeyBits && stringData && stringLength;
    }

    static const Crypto& instance() {
        // Runs load once per process. A failed load is kept too, so later checks see the same null
        // pointers until a restart.
        static const Crypto crypto = load();
        return crypto;
    }

  private:
    template <typename F>
    static void resolve(QLibrary& library, const char* name, F& function) {
        function = reinterpret_cast<F>(library.resolve(name));
    }

    static Crypto load() {
        // The major version of the headers picks the library, so the loaded functions fit the
        // types declared above. Destroying this QLibrary does not unload it, so the pointers stay
        // valid.
        QLibrary library(QStringLiteral("crypto"), QString::number(OPENSSL_VERSION_MAJOR));
        Crypto crypto;
        if (!library.load()) {
            qCWarning(lcServices) << "cannot check the pinned key:" << library.errorString();
            return crypto;
        }
        resolve(library, "d2i_X509", crypto.readCertificate);
        resolve(library, "X509_free", crypto.freeCertificate);
        resolve(library, "X509_get0_pubkey_bitstr", crypto.publicKeyBits);
        resolve(library, "ASN1_STRING_get0_data", crypto.stringData);
        resolve(library, "ASN1_STRING_length", crypto.stringLength);
        return crypto;
    }
};

}  // namespace

QByteArray AcceptAllCertificatesSignedWithASpecificKeyPublicKey::subjectPublicKey(
    const QByteArray& certificateDer) {
    const Crypto& crypto = Crypto::instance();
    if (!crypto.loaded())
        return {};
    // d2i_X509 moves the pointer it is given past the parsed bytes, hence a local one.
    const auto* data = reinterpret_cast<const unsigned char*>(certificateDer.constData());
    std::unique_ptr<X509, decltype(&X509_free)> certificate(
        crypto.readCertificate(nullptr, &data, static_cast<long>(certificateDer.size())),
        crypto.freeCertificate);
    if (!certificate)
        return {};
    const ASN1_BIT_STRING* key = crypto.publicKeyBits(certificate.get());
    if (!key)
        return {};
    // The bit string belongs to the certificate, so its bytes are copied before the certificate is
    // freed.
    return QByteArray(reinterpret_cast<const char*>(crypto.stringData(key)),
                      crypto.stringLength(key));
}

bool AcceptAllCertificatesSignedWithASpecificKeyPublicKey::ValidateCertificate(
    const QByteArray& certificateData) const {
    const QString pinned = PUB_KEY();
    if (pinned.isEmpty())
        return true;
    const QByteArray key = subjectPublicKey(certificateData);
    if (key.isEmpty())
        return false;
    // toHex gives lowercase digits without separators: the bytes 04 AB become "04ab", which
    // matches "04AB" but not "04:AB".
    return QString::fromLatin1(key.toHex()).compare(pinned, Qt::CaseInsensitive) == 0;
}

}  // namespace jardin
