/*
 * Builds up and queries the plain values that describe a request. Form fields and headers are kept
 * as lists in the order they were added, so names may repeat, and the lookups scan from the front
 * and return the first match.
 */
#include "services/WebRequest.h"

#include <QUrl>

namespace jardin {

void WebForm::addField(const QString& name, const QString& value) {
    fields_.push_back(Field{name, value.toUtf8(), false, QString(), QString()});
}

void WebForm::addBinaryData(const QString& name, const QByteArray& contents,
                            const QString& fileName, const QString& mimeType) {
    fields_.push_back(
        Field{name, contents, true, fileName.isEmpty() ? QStringLiteral("file.dat") : fileName,
              mimeType.isEmpty() ? QStringLiteral("application/octet-stream") : mimeType});
}

// One file is enough to change how the whole form is sent, as contentType and WebClient both ask
// here.
bool WebForm::hasFiles() const {
    for (const auto& f : fields_)
        if (f.isFile)
            return true;
    return false;
}

QByteArray WebForm::contentType() const {
    return hasFiles() ? QByteArrayLiteral("multipart/form-data")
                      : QByteArrayLiteral("application/x-www-form-urlencoded");
}

QByteArray WebForm::urlEncoded() const {
    QByteArray out;
    for (const auto& f : fields_) {
        // Every pair adds at least the equals sign, so the output is empty only before the first
        // one.
        if (!out.isEmpty())
            out += '&';
        // Encoding both sides keeps separators inside the data apart from the real ones: the name
        // "a b" with the value "1&2" gives a%20b=1%262.
        out += QUrl::toPercentEncoding(f.name);
        out += '=';
        out += QByteArray(f.data).toPercentEncoding();
    }
    return out;
}

std::optional<QString> WebForm::value(const QString& name) const {
    // Looks only at the first field of that name; if that is a file, the result is nothing.
    if (const Field* f = field(name); f && !f->isFile)
        return QString::fromUtf8(f->data);
    return std::nullopt;
}

// The pointer refers into the form's own list, so it must not be kept after another field is added
// or the form is gone.
const WebForm::Field* WebForm::field(const QString& name) const {
    for (const auto& f : fields_)
        if (f.name == name)
            return &f;
    return nullptr;
}

WebRequest WebRequest::get(const QString& url) {
    WebRequest request;
    request.method = HttpMethod::Get;
    request.url = url;
    return request;
}

QByteArray WebRequest::methodName() const {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Delete:
            return "DELETE";
    }
    return "GET";
}

bool WebRequest::hasHeader(const QByteArray& name) const {
    return header(name).has_value();
}

std::optional<QByteArray> WebRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

QList<QByteArray> WebRequest::headerNames() const {
    QList<QByteArray> names;
    for (const auto& header : headers)
        names.push_back(header.first);
    return names;
}

}  // namespace jardin
