/*
 * Builds a key and a self-signed X.509 certificate in memory, writes both as PEM and hands back
 * the paths and the encoded forms. The steps depend on their order: fields and extensions first,
 * then the signature, then the files and the copies taken from them.
 */
#include "TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <QDir>
#include <QFile>
#include <memory>

namespace jardin::test {

// Existing files of the same name are overwritten. On false, `out` may be partly filled, since its
// paths are set before the files are written.
bool writeTestCertificate(const QString& directory, const QString& name,
                          const QString& subjectAltNames, bool rsa, TestCertificate& out) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        rsa ? EVP_RSA_gen(2048) : EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert)
        return false;
    // Versions count from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 7);
    // Valid from a minute ago for an hour from now, so generate it afresh for each run.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* subject = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Jardin test"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), subject);

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    // The table below keeps a pointer into this array, so it must outlive the loop.
    const QByteArray sans = subjectAltNames.toLatin1();
    const std::pair<int, const char*> extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_key_usage, "critical,digitalSignature,keyEncipherment,keyCertSign"},
        {NID_ext_key_usage, "serverAuth"},
        {NID_subject_alt_name, sans.constData()},
    };
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (!extension)
            return false;
        // X509_add_ext stores a copy, so the extension is still ours to free.
        X509_add_ext(cert.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    // The signature covers all the fields above; changing one afterwards would invalidate it.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
        return false;

    out.certPath = QDir(directory).filePath(name + "-cert.pem");
    out.keyPath = QDir(directory).filePath(name + "-key.pem");
    {
        // The inner scope closes both files, flushing them before the certificate is read back.
        std::unique_ptr<BIO, decltype(&BIO_free)> certFile(
            BIO_new_file(out.certPath.toLocal8Bit().constData(), "w"), BIO_free);
        std::unique_ptr<BIO, decltype(&BIO_free)> keyFile(
            BIO_new_file(out.keyPath.toLocal8Bit().constData(), "w"), BIO_free);
        if (!certFile || !keyFile || PEM_write_bio_X509(certFile.get(), cert.get()) != 1 ||
            PEM_write_bio_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                     nullptr) != 1)
            return false;
    }
    QFile pem(out.certPath);
    if (!pem.open(QIODevice::ReadOnly))
        return false;
    out.pem = pem.readAll();

    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself. QByteArray copies it before
    // OPENSSL_free releases it.
    const int derLength = i2d_X509(cert.get(), &der);
    if (derLength <= 0)
        return false;
    out.der = QByteArray(reinterpret_cast<const char*>(der), derLength);
    OPENSSL_free(der);

    const ASN1_BIT_STRING* bits = X509_get0_pubkey_bitstr(cert.get());
    if (!bits)
        return false;
    out.publicKeyBits = QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(bits)),
                                   ASN1_STRING_length(bits));
    return true;
}

}  // namespace jardin::test
