#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include "runtime/Awaitables.h"
#include "services/WebRequest.h"

namespace jardin {

// What came back for a request: a network error (no connection, name resolution, TLS, refused
// certificate, time-out, an answer over the size limit or that cannot be decoded, a redirect to
// another origin), an HTTP status, and the buffered body.
struct WebResponse {
    QString url;  // the URL as requested
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;                  // the HTTP client's description
    int httpStatus = 0;                   // 0 when no HTTP answer arrived
    QByteArray body;                      // decoded (a gzip or deflate answer arrives inflated)
    qint64 bodyBytesTaken = 0;            // of the body, taken in before it ended or was refused
    HttpHeaders headers;                  // response headers
    bool certificateRefused = false;      // the pinned key did not match
    bool timedOut = false;                // no whole answer within the time-out
    bool tooLarge = false;                // the body went over the size limit
    bool redirectRefused = false;         // a redirect led to another origin
    std::optional<GameServices> service;  // copied from the request

    // No usable HTTP answer: the request failed below HTTP.
    bool isNetworkError() const { return error != QNetworkReply::NoError && !isHttpError(); }
    // An HTTP status of 400 or above.
    bool isHttpError() const { return httpStatus >= 400; }
    bool failed() const { return isNetworkError() || isHttpError(); }
    QString text() const { return QString::fromUtf8(body); }
    // What a screen tells the user when this request failed: `otherwise`, unless the backend
    // refused what was sent as too large, which no retry mends, or refused the session, which
    // only signing in again mends.
    QString failureText(const QString& otherwise) const;

    static const QString kTooLargeText;
};

// The one HTTP client: performs requests on the platform's network access manager, on the
// user-interface thread. Every request gets standard TLS validation plus the pinned key (checked
// on each new connection, when its handshake is done and before anything is sent on it), a
// time-out and a body size limit (NetworkLimits), and follows redirects only within its origin.
// The limit holds as the answer arrives: an announced length over it is refused at the headers,
// and the body, inflated when compressed, is read out as it comes and refused the moment it
// passes the limit.
class WebClient {
  public:
    WebClient() = delete;

    // Sends the request and waits for the whole answer: `co_await WebClient::send(request)`.
    // A routine stopped while waiting aborts the request.
    static Suspend<WebResponse> send(WebRequest request);

    // Requests sent and not finished yet.
    static int inFlight();
};

// `co_await send(request)`.
inline Suspend<WebResponse> send(WebRequest request) {
    return WebClient::send(std::move(request));
}

}  // namespace jardin
