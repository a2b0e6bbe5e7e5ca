#pragma once

#include <QList>
#include <QString>
#include <utility>

#include "services/GameServices.h"
#include "services/WebClient.h"
#include "services/WebRequest.h"

namespace jardin {

// Placeholder texts of a URL and what replaces them, in the order the caller added them.
using UrlParams = QList<std::pair<QString, QString>>;

// Builders of backend requests and small shared utilities. Every builder resolves the URL with
// GameServicesURLsManager::GetServiceUrl (so it throws ConfigurationError when the endpoint
// configuration is unusable), reads the session token (SessionToken) when it adds the bearer
// header, attaches a new certificate validator and sets no time-out. It returns the request
// unsent.
class WebServicesUtility {
  public:
    WebServicesUtility() = delete;

    // POST of a JSON body: "Content-Type": "application/json", "Accept": "text/json", and
    // "Authorization": "Bearer " + token only when useToken is true.
    static WebRequest GetPostWebRequest(GameServices service, const QString& jsonData,
                                        bool useToken);
    // PUT of a JSON body, with the headers of the POST builder.
    static WebRequest GetPutWebRequest(GameServices service, const QString& jsonData,
                                       bool useToken);
    // POST of a form; "Authorization": "Bearer " + token always; the content type is the form
    // encoder's own (URL-encoded for text only, multipart with a file).
    static WebRequest GetFormPostWebRequest(GameServices service, const WebForm& form);
    // GET with "Content-Type": "application/json", "Accept": "text/json", "Authorization":
    // "Bearer " + token. Without a map the URL is used as configured.
    static WebRequest GetGetWebRequest(GameServices service);
    static WebRequest GetGetWebRequest(GameServices service, const UrlParams& paramsToReplaceInUrl);
    // DELETE, with the headers of the GET builder.
    static WebRequest GetDeleteWebRequest(GameServices service);
    static WebRequest GetDeleteWebRequest(GameServices service,
                                          const UrlParams& paramsToReplaceInUrl);

    // Replaces, entry by entry in order, every occurrence of the key by the value (ordinal,
    // case-sensitive, left to right, values inserted unescaped; later entries also see the text
    // that earlier values brought in). Keys that are not in the URL change nothing; an empty key
    // is skipped.
    static QString GetFormatedServiceUrl(QString rawUrl, const UrlParams& paramsToReplaceInUrl);

    // The media type that uploads declare, from case-sensitive substring tests on the extension
    // (".jpg", "png", ...). Writes "fileExtension: " + the argument to the log.
    static QString GetFileContentType(const QString& fileExtension);

    // "dd de <month in Spanish> a las HH:mm", e.g. "04 de marzo a las 09:05". Text that cannot
    // be read as a date gives the minimum date, "01 de enero a las 00:00".
    static QString GetFormatedDate(const QString& rawDate);

    // Writes the failed request's error text (the HTTP client's description) to the log.
    static void HandleErrorInService(const WebResponse& www);

    // The header value of the session's bearer token: "Bearer " + token.
    static QByteArray bearerHeaderValue();
    static QByteArray bearerHeaderValue(const QString& token);
    // The request carries the session's token as it is now (a request built before a renewal
    // carries the old one).
    static void renewBearer(WebRequest& request);

    // The header that makes a creation request safe to send again: a backend that stored the
    // first request with a key answers a repeat of it with the first result.
    static const QByteArray kIdempotencyKeyHeader;
    // A new key: a random 128-bit UUID ("1b4e28ba-2fa1-4d2b-883f-0016d3cca427").
    static QByteArray NewIdempotencyKey();
    // Sets the request's "Idempotency-Key" header, replacing one it had.
    static void SetIdempotencyKey(WebRequest& request, const QByteArray& key);
    // The request's key; empty without one.
    static QByteArray IdempotencyKeyOf(const WebRequest& request);
};

}  // namespace jardin
