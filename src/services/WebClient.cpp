#include "services/WebClient.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

#include "runtime/Platform.h"
#include "services/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"
#include "services/ServicesLog.h"

namespace jardin {

namespace {

int gInFlight = 0;

const QString kRefusedText =
    QStringLiteral("the server certificate was refused: its public key is not the pinned key");

// Quotes a name for a Content-Disposition header (HTML form encoding: quote, CR and LF escaped).
QByteArray quoted(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

QHttpMultiPart* toMultiPart(const WebForm& form) {
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& field : form.fields()) {
        QHttpPart part;
        QByteArray disposition = "form-data; name=" + quoted(field.name);
        if (field.isFile) {
            disposition += "; filename=" + quoted(field.fileName);
            part.setRawHeader("Content-Type", field.mimeType.toUtf8());
        }
        part.setRawHeader("Content-Disposition", disposition);
        part.setBody(field.data);
        multi->append(part);
    }
    return multi;
}

struct Flight {
    Suspend<WebResponse>::Done done;
    bool refused = false;
};

bool pinnedKeyAccepts(const WebRequest& request, QNetworkReply* reply) {
    if (!request.certificateHandler ||
        AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PUB_KEY().isEmpty())
        return true;
    const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
    return request.certificateHandler->ValidateCertificate(peer.toDer());
}

// An answer that came over TLS is checked once more when it is complete: a connection reused
// from the manager's cache does not signal a new handshake.
bool answeredOverTls(QNetworkReply* reply) {
    return reply->url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

QNetworkReply* start(const WebRequest& request) {
    QNetworkRequest q{QUrl(request.url)};
    for (const auto& [name, value] : request.headers)
        q.setRawHeader(name, value);
    if (request.timeoutMs)
        q.setTransferTimeout(*request.timeoutMs);

    auto& network = Platform::instance().network();
    const bool hasBody = request.method == HttpMethod::Post || request.method == HttpMethod::Put;
    if (!hasBody)
        return request.method == HttpMethod::Delete ? network.deleteResource(q) : network.get(q);

    const auto send = [&](auto&& body) {
        return request.method == HttpMethod::Put ? network.put(q, body) : network.post(q, body);
    };
    if (request.form && request.form->hasFiles()) {
        QHttpMultiPart* multi = toMultiPart(*request.form);
        QNetworkReply* reply = send(multi);
        multi->setParent(reply);
        return reply;
    }
    if (request.form) {
        q.setHeader(QNetworkRequest::ContentTypeHeader, request.form->contentType());
        return send(request.form->urlEncoded());
    }
    return send(request.body);
}

WebResponse collect(const WebRequest& request, QNetworkReply* reply, const Flight& flight) {
    WebResponse response;
    response.url = request.url;
    response.service = request.service;
    if (flight.refused || (answeredOverTls(reply) && !pinnedKeyAccepts(request, reply))) {
        response.error = QNetworkReply::SslHandshakeFailedError;
        response.errorString = kRefusedText;
        response.certificateRefused = true;
        return response;
    }
    response.error = reply->error();
    if (response.error != QNetworkReply::NoError)
        response.errorString = reply->errorString();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.httpStatus = status.isValid() ? status.toInt() : 0;
    if (reply->isOpen())
        response.body = reply->readAll();
    for (const auto& header : reply->rawHeaderPairs())
        response.headers.push_back(header);
    return response;
}

}  // namespace

Suspend<WebResponse> WebClient::send(WebRequest request) {
    return Suspend<WebResponse>(
        [request = std::move(request)](Suspend<WebResponse>::Done done) -> std::function<void()> {
            auto flight = std::make_shared<Flight>();
            flight->done = std::move(done);
            QNetworkReply* reply = start(request);
            ++gInFlight;
            QObject::connect(reply, &QObject::destroyed, [] { --gInFlight; });
            if (request.certificateHandler) {
                QObject::connect(reply, &QNetworkReply::encrypted, reply, [request, reply, flight] {
                    if (!pinnedKeyAccepts(request, reply)) {
                        flight->refused = true;
                        reply->abort();
                    }
                });
            }
            QObject::connect(reply, &QNetworkReply::finished, reply, [request, reply, flight] {
                WebResponse response = collect(request, reply, *flight);
                reply->deleteLater();
                if (auto done = std::exchange(flight->done, nullptr))
                    done(std::move(response));
            });
            // Stopped while waiting: the answer is dropped when it comes.
            return [flight] { flight->done = nullptr; };
        });
}

int WebClient::inFlight() {
    return gInFlight;
}

}  // namespace jardin
