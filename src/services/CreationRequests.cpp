#include "services/CreationRequests.h"

#include <QCryptographicHash>
#include <algorithm>

#include "services/WebServicesUtility.h"

namespace jardin {

QByteArray CreationRequests::digestOf(const Content& content) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray& part : content) {
        // Lengths first, so that ("ab", "c") and ("a", "bc") differ.
        hash.addData(QByteArray::number(part.size()) + ':');
        hash.addData(part);
    }
    return hash.result();
}

WebRequest CreationRequests::forContent(const Content& content,
                                        const std::function<WebRequest()>& build) {
    const QByteArray digest = digestOf(content);
    WebRequest request;
    const auto kept = std::find_if(retriable_.begin(), retriable_.end(),
                                   [&](const auto& entry) { return entry.first == digest; });
    if (kept != retriable_.end()) {
        request = std::move(kept->second);
        retriable_.erase(kept);
        WebServicesUtility::renewBearer(request);
    } else {
        request = build();
        WebServicesUtility::SetIdempotencyKey(request, WebServicesUtility::NewIdempotencyKey());
    }
    sending_.insert(WebServicesUtility::IdempotencyKeyOf(request), digest);
    return request;
}

void CreationRequests::sent(const WebRequest& request, bool created) {
    const QByteArray digest = sending_.take(WebServicesUtility::IdempotencyKeyOf(request));
    if (created || digest.isEmpty())
        return;
    retriable_.push_back({digest, request});
    while (retriable_.size() > kKept)
        retriable_.pop_front();
}

QByteArray CreationRequests::keptKey(const Content& content) const {
    const QByteArray digest = digestOf(content);
    for (const auto& [kept, request] : retriable_)
        if (kept == digest)
            return WebServicesUtility::IdempotencyKeyOf(request);
    return {};
}

}  // namespace jardin
