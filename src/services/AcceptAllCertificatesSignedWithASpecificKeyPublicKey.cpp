#include "services/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"

#include <optional>

#include "runtime/Platform.h"
#include "services/ServicesLog.h"

namespace jardin {

namespace {

// A minimal DER reader: enough to walk Certificate → TBSCertificate → SubjectPublicKeyInfo.
struct Der {
    const unsigned char* data;
    qsizetype size;
};

struct Element {
    unsigned char tag = 0;
    Der content{nullptr, 0};
    Der rest{nullptr, 0};
};

std::optional<Element> readElement(Der in) {
    if (in.size < 2)
        return std::nullopt;
    Element e;
    e.tag = in.data[0];
    if ((e.tag & 0x1f) == 0x1f)  // multi-byte tags do not occur in certificates' structure
        return std::nullopt;
    qsizetype pos = 1;
    qsizetype length = in.data[pos++];
    if (length & 0x80) {
        const int bytes = static_cast<int>(length & 0x7f);
        if (bytes == 0 || bytes > 4 || pos + bytes > in.size)
            return std::nullopt;
        length = 0;
        for (int i = 0; i < bytes; ++i)
            length = (length << 8) | in.data[pos++];
    }
    if (length < 0 || pos + length > in.size)
        return std::nullopt;
    e.content = {in.data + pos, length};
    e.rest = {in.data + pos + length, in.size - pos - length};
    return e;
}

constexpr unsigned char kSequence = 0x30;
constexpr unsigned char kBitString = 0x03;
constexpr unsigned char kExplicitVersion = 0xa0;

}  // namespace

QString AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PUB_KEY() {
    return Platform::instance().settings().value(kSettingsKey).toString().trimmed();
}

QByteArray AcceptAllCertificatesSignedWithASpecificKeyPublicKey::subjectPublicKey(
    const QByteArray& certificateDer) {
    const Der whole{reinterpret_cast<const unsigned char*>(certificateDer.constData()),
                    certificateDer.size()};
    const auto certificate = readElement(whole);
    if (!certificate || certificate->tag != kSequence)
        return {};
    const auto tbs = readElement(certificate->content);
    if (!tbs || tbs->tag != kSequence)
        return {};
    Der fields = tbs->content;
    auto field = readElement(fields);
    if (field && field->tag == kExplicitVersion)
        field = readElement(field->rest);
    // serialNumber, signature, issuer, validity, subject, then subjectPublicKeyInfo.
    for (int i = 0; i < 5 && field; ++i)
        field = readElement(field->rest);
    if (!field || field->tag != kSequence)
        return {};
    const auto algorithm = readElement(field->content);
    if (!algorithm || algorithm->tag != kSequence)
        return {};
    const auto key = readElement(algorithm->rest);
    if (!key || key->tag != kBitString || key->content.size < 1)
        return {};
    // The first content byte counts the unused bits; the key bytes follow.
    return QByteArray(reinterpret_cast<const char*>(key->content.data) + 1, key->content.size - 1);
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
