#include "services/WebServicesUtility.h"

#include <QLocale>
#include <QUuid>

#include "services/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"
#include "services/DateParser.h"
#include "services/GameServicesURLsManager.h"
#include "services/ServicesLog.h"
#include "services/SessionToken.h"

namespace jardin {

namespace {

WebRequest base(GameServices service, HttpMethod method, const QString& url) {
    WebRequest request;
    request.method = method;
    request.url = url;
    request.service = service;
    request.certificateHandler =
        std::make_shared<AcceptAllCertificatesSignedWithASpecificKeyPublicKey>();
    return request;
}

// Appends without looking for existing entries, so calling it twice on one request would leave
// both headers duplicated.
void addJsonHeaders(WebRequest& request) {
    request.headers.push_back({"Content-Type", "application/json"});
    request.headers.push_back({"Accept", "text/json"});
}

// The token is read while the request is being built. A request built before a login or a renewal
// therefore keeps the older token and has to be built again.
void addBearer(WebRequest& request) {
    request.headers.push_back({"Authorization", WebServicesUtility::bearerHeaderValue()});
}

WebRequest jsonBodyRequest(GameServices service, HttpMethod method, const QString& jsonData,
                           bool useToken) {
    WebRequest request = base(service, method, GameServicesURLsManager::GetServiceUrl(service));
    request.body = jsonData.toUtf8();
    addJsonHeaders(request);
    if (useToken)
        addBearer(request);
    return request;
}

// A null params means that the URL is used as configured. The pointer is read only during this
// call, so callers can pass the address of their own reference argument.
WebRequest noBodyRequest(GameServices service, HttpMethod method, const UrlParams* params) {
    QString url = GameServicesURLsManager::GetServiceUrl(service);
    if (params)
        url = WebServicesUtility::GetFormatedServiceUrl(url, *params);
    WebRequest request = base(service, method, url);
    addJsonHeaders(request);
    addBearer(request);
    return request;
}

}  // namespace

QByteArray WebServicesUtility::bearerHeaderValue() {
    return bearerHeaderValue(SessionToken::value());
}

QByteArray WebServicesUtility::bearerHeaderValue(const QString& token) {
    return "Bearer " + token.toUtf8();
}

void WebServicesUtility::renewBearer(WebRequest& request) {
    for (auto& [name, value] : request.headers)
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
            value = bearerHeaderValue();
}

const QByteArray WebServicesUtility::kIdempotencyKeyHeader = QByteArrayLiteral("Idempotency-Key");

QByteArray WebServicesUtility::NewIdempotencyKey() {
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}

void WebServicesUtility::SetIdempotencyKey(WebRequest& request, const QByteArray& key) {
    request.headers.removeIf([](const auto& header) {
        return header.first.compare(kIdempotencyKeyHeader, Qt::CaseInsensitive) == 0;
    });
    request.headers.push_back({kIdempotencyKeyHeader, key});
}

QByteArray WebServicesUtility::IdempotencyKeyOf(const WebRequest& request) {
    return request.header(kIdempotencyKeyHeader).value_or(QByteArray());
}

WebRequest WebServicesUtility::GetPostWebRequest(GameServices service, const QString& jsonData,
                                                 bool useToken) {
    return jsonBodyRequest(service, HttpMethod::Post, jsonData, useToken);
}

WebRequest WebServicesUtility::GetPutWebRequest(GameServices service, const QString& jsonData,
                                                bool useToken) {
    return jsonBodyRequest(service, HttpMethod::Put, jsonData, useToken);
}

WebRequest WebServicesUtility::GetFormPostWebRequest(GameServices service, const WebForm& form) {
    WebRequest request =
        base(service, HttpMethod::Post, GameServicesURLsManager::GetServiceUrl(service));
    // No content type is set here, since a JSON one would contradict the encoding of the form.
    request.form = form;
    addBearer(request);
    return request;
}

WebRequest WebServicesUtility::GetGetWebRequest(GameServices service) {
    return noBodyRequest(service, HttpMethod::Get, nullptr);
}

WebRequest WebServicesUtility::GetGetWebRequest(GameServices service,
                                                const UrlParams& paramsToReplaceInUrl) {
    return noBodyRequest(service, HttpMethod::Get, &paramsToReplaceInUrl);
}

WebRequest WebServicesUtility::GetDeleteWebRequest(GameServices service) {
    return noBodyRequest(service, HttpMethod::Delete, nullptr);
}

WebRequest WebServicesUtility::GetDeleteWebRequest(GameServices service,
                                                   const UrlParams& paramsToReplaceInUrl) {
    return noBodyRequest(service, HttpMethod::Delete, &paramsToReplaceInUrl);
}

QString WebServicesUtility::GetFormatedServiceUrl(QString rawUrl,
                                                  const UrlParams& paramsToReplaceInUrl) {
    // Order matters when one key is part of another: on "/ID/IDX", the entries ("ID", "7") and
    // then ("IDX", "9") give "/7/7X", because the second key is no longer there. With the longer
    // key first the result is "/7/9".
    for (const auto& [key, value] : paramsToReplaceInUrl) {
        // QString::replace matches an empty text at every position and would scatter the value
        // between all characters of the URL.
        if (key.isEmpty())
            continue;
        rawUrl.replace(key, value, Qt::CaseSensitive);
    }
    return rawUrl;
}

QString WebServicesUtility::GetFileContentType(const QString& fileExtension) {
    qCInfo(lcServices).noquote() << "fileExtension: " + fileExtension;
    // The tests are substring matches, so ".png" and "png" give the same type and the first hit
    // wins. Only the listed spellings count: "Png" matches none of them and ends, like an empty
    // extension, in the generic binary type.
    const auto has = [&](const char* text) {
        return fileExtension.contains(QLatin1String(text), Qt::CaseSensitive);
    };
    if (has("png") || has("PNG"))
        return QStringLiteral("image/png");
    if (has("heic") || has("HEIC"))
        return QStringLiteral("image/heic");
    if (has("jpeg") || has("JPEG") || has("JPG") || has("jpg"))
        return QStringLiteral("image/jpeg");
    if (has("MP4") || has("mp4"))
        return QStringLiteral("video/mp4");
    if (has("mov") || has("MOV"))
        return QStringLiteral("video/quicktime");
    if (has("pdf") || has("PDF"))
        return QStringLiteral("application/pdf");
    return QStringLiteral("application/octet-stream");
}

QString WebServicesUtility::GetFormatedDate(const QString& rawDate) {
    const QDateTime date = DateParser::parseOrMinimum(rawDate);
    // A fixed locale keeps the month name Spanish whatever language the device uses.
    static const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    // The connecting words are joined outside the format strings, because letters such as "d", "a"
    // and "s" in them would be read as date and time codes.
    return date.toString(QStringLiteral("dd")) + QStringLiteral(" de ") +
           spanish.toString(date.date(), QStringLiteral("MMMM")) + QStringLiteral(" a las ") +
           date.toString(QStringLiteral("HH:mm"));
}

void WebServicesUtility::HandleErrorInService(const WebResponse& www) {
    qCWarning(lcServices).noquote() << www.errorString;
}

}  // namespace jardin
