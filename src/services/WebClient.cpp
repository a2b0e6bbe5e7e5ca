#include "services/WebClient.h"

#include <array>

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include "runtime/Platform.h"
#include "services/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"
#include "services/AnswerBody.h"
#include "services/NetworkLimits.h"
#include "services/ServicesLog.h"
#include "services/SessionExpiry.h"

namespace jardin {

namespace {

// Counts replies from their start to their destruction, so a finished reply still counts until its
// deferred deletion has run.
int gInFlight = 0;

const QString kRefusedText =
    QStringLiteral("the server certificate was refused: its public key is not the pinned key");

// Quotes a name for a Content-Disposition header (HTML form encoding: quote, CR and LF escaped).
QByteArray quoted(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // A bare quote would end the name early and a line break would split the header: a"b.png
    // becomes a%22b.png.
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

// The result has no parent, so the caller must give it an owner.
QHttpMultiPart* toMultiPart(const WebForm& form) {
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& field : form.fields()) {
        QHttpPart part;
        QByteArray disposition = "form-data; name=" + quoted(field.name);
        // Only file parts carry a file name and a Content-Type; a text part has just its name.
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

// What Qt holds of an answer before the client reads it, and what the client reads at a time:
// the body is taken out as it arrives, so at most this much waits past the size limit.
constexpr qint64 kReadBufferBytes = 64 * 1024;

// Why the client ended a request itself.
enum class Refusal { None, Certificate, TimedOut, TooLarge, Undecodable, Redirect };

struct Flight {
    Suspend<WebResponse>::Done done;
    Refusal refusal = Refusal::None;
    QString refusalText;
    std::unique_ptr<AnswerBody> body;  // from the answer's headers on
};

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// Checked when a new connection finished its handshake: a reply on a reused connection signals
// none and carries no peer certificate of its own, but its connection passed this check.
bool pinnedKeyAccepts(const WebRequest& request, QNetworkReply* reply) {
    if (AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PUB_KEY().isEmpty())
        return true;
    static const AcceptAllCertificatesSignedWithASpecificKeyPublicKey standard;
    const auto& validator = request.certificateHandler ? *request.certificateHandler : standard;
    return validator.ValidateCertificate(reply->sslConfiguration().peerCertificate().toDer());
}

// A kept-alive connection carries later requests without a new handshake, so without a new check:
// connections that passed it under another pinned key are closed before the next request.
void closeConnectionsOfAnotherPin(QNetworkAccessManager& network) {
    static QString checkedWith;
    const QString pinned = AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PUB_KEY();
    if (pinned != checkedWith) {
        network.clearConnectionCache();
        checkedWith = pinned;
    }
}

QNetworkReply* start(const WebRequest& request) {
    QNetworkRequest q{QUrl(request.url)};
    for (const auto& [name, value] : request.headers)
        q.setRawHeader(name, value);
    // Asked for by the client itself, the answer reaches it still compressed and is inflated
    // against the size limit as it arrives (AnswerBody).
    if (!request.hasHeader("Accept-Encoding"))
        q.setRawHeader("Accept-Encoding", AnswerBody::kAcceptedEncodings);
    q.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   QNetworkRequest::UserVerifiedRedirectPolicy);

    auto& network = Platform::instance().network();
    closeConnectionsOfAnotherPin(network);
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

// Ends the request as a network failure of the client's own making.
void refuse(QNetworkReply* reply, Flight& flight, Refusal refusal, QString text) {
    // The first reason stands; a later check cannot overwrite it.
    if (flight.refusal != Refusal::None)
        return;
    // The reason must be stored before abort, because abort emits finished and collect may run
    // before it returns.
    flight.refusal = refusal;
    flight.refusalText = std::move(text);
    reply->abort();
}

QString tooLargeText(QNetworkReply* reply, qint64 limit) {
    return QStringLiteral("the answer of %1 is larger than %2 bytes")
        .arg(reply->url().toString(QUrl::RemoveQuery))
        .arg(limit);
}

void refuseUndecodable(QNetworkReply* reply, Flight& flight) {
    refuse(reply, flight, Refusal::Undecodable,
           QStringLiteral("the answer of %1 could not be decoded (Content-Encoding \"%2\")")
               .arg(reply->url().toString(QUrl::RemoveQuery),
                    QString::fromLatin1(reply->rawHeader("Content-Encoding").left(40))));
}

// Moves what arrived out of the reply into the body, refusing the answer the moment it passes
// the limit. False once the request is refused.
bool takeArrived(QNetworkReply* reply, Flight& flight, qint64 limit) {
    if (!flight.body)
        flight.body = std::make_unique<AnswerBody>(limit, QByteArray(), -1);
    std::array<char, kReadBufferBytes> chunk;
    while (flight.refusal == Refusal::None && reply->isOpen() && reply->bytesAvailable() > 0) {
        const qint64 read = reply->read(chunk.data(), chunk.size());
        if (read <= 0)
            break;
        if (flight.body->take(QByteArrayView(chunk.data(), read)))
            continue;
        if (flight.body->state() == AnswerBody::State::TooLarge)
            refuse(reply, flight, Refusal::TooLarge, tooLargeText(reply, limit));
        else
            refuseUndecodable(reply, flight);
    }
    return flight.refusal == Refusal::None;
}

// The client's own checks on one reply: pinned key, time-out, size limit, redirects.
void guard(const WebRequest& request, QNetworkReply* reply, std::shared_ptr<Flight> flight) {
    QObject::connect(reply, &QNetworkReply::encrypted, reply, [request, reply, flight] {
        if (!pinnedKeyAccepts(request, reply))
            refuse(reply, *flight, Refusal::Certificate, kRefusedText);
    });

    const int timeoutMs = NetworkLimits::timeoutMs(request);
    const bool onStall = NetworkLimits::endsOnStall(request);
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, flight, timeoutMs, onStall] {
        const QString url = reply->url().toString(QUrl::RemoveQuery);
        refuse(reply, *flight, Refusal::TimedOut,
               onStall ? QStringLiteral("no byte moved for %1 ms with %2").arg(timeoutMs).arg(url)
                       : QStringLiteral("no answer within %1 ms from %2").arg(timeoutMs).arg(url));
    });
    timer->start(timeoutMs);
    if (onStall) {
        const auto moved = [timer, timeoutMs] { timer->start(timeoutMs); };
        QObject::connect(reply, &QNetworkReply::uploadProgress, timer, moved);
        QObject::connect(reply, &QNetworkReply::downloadProgress, timer, moved);
    }

    reply->setReadBufferSize(kReadBufferBytes);
    const qint64 limit = NetworkLimits::maxBodyBytes(request);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, flight, limit] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const qint64 announced = length.isValid() ? length.toLongLong() : -1;
        flight->body =
            std::make_unique<AnswerBody>(limit, reply->rawHeader("Content-Encoding"), announced);
        if (announced > limit)
            refuse(reply, *flight, Refusal::TooLarge, tooLargeText(reply, limit));
        else if (flight->body->state() == AnswerBody::State::Undecodable)
            refuseUndecodable(reply, *flight);
    });
    QObject::connect(reply, &QIODevice::readyRead, reply,
                     [reply, flight, limit] { takeArrived(reply, *flight, limit); });

    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, flight](const QUrl& to) {
        if (sameOrigin(reply->request().url(), to))
            emit reply->redirectAllowed();
        else
            refuse(reply, *flight, Refusal::Redirect,
                   QStringLiteral("refused a redirect to another origin: %1")
                       .arg(to.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)));
    });
}

WebResponse collect(const WebRequest& request, QNetworkReply* reply, Flight& flight) {
    WebResponse response;
    response.url = request.url;
    response.service = request.service;
    const qint64 limit = NetworkLimits::maxBodyBytes(request);
    if (takeArrived(reply, flight, limit) && !flight.body->finish())
        refuseUndecodable(reply, flight);
    response.bodyBytesTaken = flight.body->decodedBytes();
    if (flight.refusal != Refusal::None) {
        response.error =
            flight.refusal == Refusal::TimedOut      ? QNetworkReply::TimeoutError
            : flight.refusal == Refusal::Certificate ? QNetworkReply::SslHandshakeFailedError
            : flight.refusal == Refusal::Undecodable ? QNetworkReply::ProtocolFailure
                                                     : QNetworkReply::OperationCanceledError;
        response.errorString = flight.refusalText;
        response.certificateRefused = flight.refusal == Refusal::Certificate;
        response.timedOut = flight.refusal == Refusal::TimedOut;
        response.tooLarge = flight.refusal == Refusal::TooLarge;
        response.redirectRefused = flight.refusal == Refusal::Redirect;
        return response;
    }
    response.error = reply->error();
    if (response.error != QNetworkReply::NoError)
        response.errorString = reply->errorString();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.httpStatus = status.isValid() ? status.toInt() : 0;
    response.body = flight.body->release();
    for (const auto& header : reply->rawHeaderPairs())
        response.headers.push_back(header);
    return response;
}

}  // namespace

const QString WebResponse::kTooLargeText =
    QStringLiteral("El envío es demasiado grande: acórtalo antes de volver a intentarlo.");

QString WebResponse::failureText(const QString& otherwise) const {
    if (httpStatus == 413)
        return kTooLargeText;
    if (httpStatus == 401 && service && *service != GameServices::login)
        return QString::fromUtf8(SessionExpiry::kExpiredText);
    return otherwise;
}

Suspend<WebResponse> WebClient::send(WebRequest request) {
    return Suspend<WebResponse>(
        [request = std::move(request)](Suspend<WebResponse>::Done done) -> std::function<void()> {
            auto flight = std::make_shared<Flight>();
            flight->done = std::move(done);
            QNetworkReply* reply = start(request);
            ++gInFlight;
            // Tied to destruction rather than to finished, so that completed and stopped requests
            // are both counted down here, once each.
            QObject::connect(reply, &QObject::destroyed, [] { --gInFlight; });
            guard(request, reply, flight);
            QObject::connect(reply, &QNetworkReply::finished, reply, [request, reply, flight] {
                WebResponse response = collect(request, reply, *flight);
                // Deferred because this runs inside a signal of the reply itself. The response
                // already holds all that is needed from it.
                reply->deleteLater();
                // Emptied before the call, so nothing that happens while the routine resumes can
                // deliver a second answer.
                if (auto done = std::exchange(flight->done, nullptr))
                    done(std::move(response));
            });
            // Stopped while waiting: nobody wants the answer any more. Deleted now, not later: the
            // stop may come from outside any event loop.
            return [flight, reply = QPointer<QNetworkReply>(reply)] {
                // Must come before abort, whose finished signal would otherwise hand an answer to
                // the stopped routine.
                flight->done = nullptr;
                // The pointer is null when the reply has finished and been deleted already.
                if (!reply)
                    return;
                reply->abort();
                delete reply.data();
            };
        });
}

int WebClient::inFlight() {
    return gInFlight;
}

}  // namespace jardin
