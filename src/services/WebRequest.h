#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "services/GameServices.h"

namespace jardin {

class AcceptAllCertificatesSignedWithASpecificKeyPublicKey;

enum class HttpMethod { Get, Post, Put, Delete };

// Header name and value pairs, in the order they are sent.
using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// A form to POST. Text fields only: sent as "application/x-www-form-urlencoded"; with at least one
// file: sent as "multipart/form-data" with a generated boundary. Text is encoded in UTF-8.
class WebForm {
  public:
    struct Field {
        QString name;
        QByteArray data;  // the text in UTF-8, or the file's bytes
        bool isFile = false;
        QString fileName;  // files only
        QString mimeType;  // files only
    };

    void addField(const QString& name, const QString& value);
    // A file part. Without a file name it is sent as "file.dat"; without a media type as
    // "application/octet-stream".
    void addBinaryData(const QString& name, const QByteArray& contents,
                       const QString& fileName = QString(), const QString& mimeType = QString());

    const QList<Field>& fields() const { return fields_; }
    bool hasFiles() const;
    bool isEmpty() const { return fields_.isEmpty(); }
    // "multipart/form-data" or "application/x-www-form-urlencoded" (the boundary is added when
    // the multipart body is generated).
    QByteArray contentType() const;
    // name=value&name=value, percent-encoded (UTF-8); meaningful for text-only forms.
    QByteArray urlEncoded() const;
    // The text of a text field (first of that name), or nothing.
    std::optional<QString> value(const QString& name) const;
    const Field* field(const QString& name) const;

  private:
    QList<Field> fields_;
};

// An unsent HTTP request: a plain value that the builders return and WebClient::send performs.
struct WebRequest {
    HttpMethod method = HttpMethod::Get;
    QString url;
    HttpHeaders headers;
    QByteArray body;               // raw body (POST and PUT with JSON)
    std::optional<WebForm> form;   // form body (form POST); takes the place of `body`
    std::optional<int> timeoutMs;  // none: the time-out setting (NetworkLimits)
    // The server-certificate validator attached by the builders: standard TLS validation always
    // applies; this adds the pinned public key when one is configured. Null: WebClient checks the
    // pinned key with a validator of its own.
    std::shared_ptr<const AcceptAllCertificatesSignedWithASpecificKeyPublicKey> certificateHandler;
    // The operation it was built for (none for plain downloads).
    std::optional<GameServices> service;

    // A plain GET without headers (media downloads).
    static WebRequest get(const QString& url);

    QByteArray methodName() const;
    bool hasHeader(const QByteArray& name) const;
    // The first value of a header (names compared case-insensitively), or nothing.
    std::optional<QByteArray> header(const QByteArray& name) const;
    // The header names, in order.
    QList<QByteArray> headerNames() const;
};

}  // namespace jardin
