/*
 * Turns a 401 answer into a queued signal on one shared object, which is created on first use and
 * never deleted.
 */
#include "services/SessionExpiry.h"

#include <QMetaObject>

#include "services/WebClient.h"

namespace jardin {

SessionExpiry& SessionExpiry::instance() {
    static auto* expiry = new SessionExpiry;
    return *expiry;
}

void SessionExpiry::check(const WebResponse& response) {
    if (response.httpStatus != 401 || !response.service || *response.service == GameServices::login)
        return;
    QMetaObject::invokeMethod(&instance(), &SessionExpiry::expired, Qt::QueuedConnection);
}

}  // namespace jardin
