#include "services/Call.h"

#include "services/ServicesLog.h"

namespace jardin::call_detail {

void logUndecodable(const WebResponse& response, const QString& reason) {
    const QString service =
        response.service ? serviceName(*response.service) : QStringLiteral("request");
    // The login answer carries the session token: nothing of its body reaches the log.
    if (response.service == GameServices::login)
        qCWarning(lcServices).noquote() << "could not decode the answer of" << service;
    else
        qCWarning(lcServices).noquote()
            << "could not decode the answer of" << service << "(" + reason + ")";
}

QByteArray validatorOf(const WebResponse& response) {
    for (const auto& [name, value] : response.headers) {
        if (name.compare("ETag", Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

}  // namespace jardin::call_detail

namespace jardin {

Task<CallResult<UnreadAnswer>> callUnread(WebRequest request) {
    co_return co_await call<UnreadAnswer>(std::move(request));
}

}  // namespace jardin
