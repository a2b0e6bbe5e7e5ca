/*
 * Wraps one Qt network request as an awaitable: the reply's finished signal builds the response
 * and resumes the waiting routine.
 */
#include "MediaDownload.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include "runtime/Platform.h"

namespace jardin {

Suspend<MediaResponse> MediaDownload::get(const QString& url) {
    return Suspend<MediaResponse>([url](Suspend<MediaResponse>::Done done) {
        QNetworkRequest request{QUrl(url)};
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = Platform::instance().network().get(request);
        // Separate from the connection below: cancelling cuts only that one, so the reply of a
        // stopped routine still deletes itself. The deletion is deferred, so the handler can still
        // read the reply.
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
            MediaResponse response;
            // Without an HTTP answer the attribute is empty and the status reads 0, which is why
            // the network error is tested as well.
            response.httpStatus =
                reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            response.ok = reply->error() == QNetworkReply::NoError && response.httpStatus < 400;
            if (response.ok)
                response.bytes = reply->readAll();
            else
                response.errorText = reply->errorString();
            done(std::move(response));
        });
        return [connection] { QObject::disconnect(*connection); };
    });
}

}  // namespace jardin
