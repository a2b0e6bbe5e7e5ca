#include "services/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"

#include <openssl/x509.h>

#include <memory>

#include "runtime/Platform.h"
#include "services/ServicesLog.h"

namespace jardin {

QString AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PUB_KEY() {
    return Platform::instance().settings().value(kSettingsKey).toString().trimmed();
}

QByteArray AcceptAllCertificatesSignedWithASpecificKeyPublicKey::subjectPublicKey(
    const QByteArray& certificateDer) {
    const auto* data = reinterpret_cast<const unsigned char*>(certificateDer.constData());
    std::unique_ptr<X509, decltype(&X509_free)> certificate(
        d2i_X509(nullptr, &data, static_cast<long>(certificateDer.size())), &X509_free);
    if (!certificate)
        return {};
    const ASN1_BIT_STRING* key = X509_get0_pubkey_bitstr(certificate.get());
    if (!key)
        return {};
    return QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(key)),
                      ASN1_STRING_length(key));
}

bool AcceptAllCertificatesSignedWithASpecificKeyPublicKey::ValidateCertificate(
    const QByteArray& certificateData) const {
    const QString pinned = PUB_KEY();
    if (pinned.isEmpty())
        return true;
    const QByteArray key = subjectPublicKey(certificateData);
    if (key.isEmpty())
        return false;
    return QString::fromLatin1(key.toHex()).compare(pinned, Qt::CaseInsensitive) == 0;
}

}  // namespace jardin
