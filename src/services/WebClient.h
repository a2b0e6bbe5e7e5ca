#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include "runtime/Awaitables.h"
#include "services/WebRequest.h"

namespace jardin {

// What came back for a request: a network error (no connection, name resolution, TLS, refused
// certificate, time-out), an HTTP status, and the buffered body.
struct WebResponse {
    QString url;  // the URL as requested
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;  // the HTTP client's description
    int httpStatus = 0;   // 0 when no HTTP answer arrived
    QByteArray body;
    HttpHeaders headers;                  // response headers
    bool certificateRefused = false;      // the pinned key did not match
    std::optional<GameServices> service;  // copied from the request

    // No usable HTTP answer: the request failed below HTTP.
    bool isNetworkError() const { return error != QNetworkReply::NoError && !isHttpError(); }
    // An HTTP status of 400 or above.
    bool isHttpError() const { return httpStatus >= 400; }
    bool failed() const { return isNetworkError() || isHttpError(); }
    QString text() const { return QString::fromUtf8(body); }
};

// Performs requests on the platform's network access manager, on the user-interface thread.
// Standard TLS validation always applies; the request's validator adds the pinned key.
class WebClient {
  public:
    WebClient() = delete;

    // Sends the request and waits for the whole answer: `co_await WebClient::send(request)`.
    // A routine stopped while waiting drops the answer; the request itself finishes on the wire.
    static Suspend<WebResponse> send(WebRequest request);

    // Requests sent and not finished yet (abandoned ones included).
    static int inFlight();
};

// `co_await send(request)`.
inline Suspend<WebResponse> send(WebRequest request) {
    return WebClient::send(std::move(request));
}

}  // namespace jardin
