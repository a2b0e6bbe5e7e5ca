#include "services/NetworkLimits.h"

#include "runtime/Platform.h"
#include "services/WebRequest.h"

namespace jardin {

int NetworkLimits::timeoutMs(const WebRequest& request) {
    // The request's own value wins over the setting and is returned as it stands.
    if (request.timeoutMs)
        return *request.timeoutMs;
    const int setting = Platform::instance().settings().value(kTimeoutKey).toInt();
    return setting > 0 ? setting : kDefaultTimeoutMs;
}

bool NetworkLimits::endsOnStall(const WebRequest& request) {
    return !request.timeoutMs && request.form && request.form->hasFiles();
}

int NetworkLimits::uploadTimeoutMs(int defaultMs) {
    const int setting = Platform::instance().settings().value(kUploadTimeoutKey).toInt();
    return setting > 0 ? setting : defaultMs;
}

qint64 NetworkLimits::maxBodyBytes(const WebRequest& request) {
    const bool media = !request.service;
    const qint64 setting =
        Platform::instance().settings().value(media ? kMaxMediaKey : kMaxResponseKey).toLongLong();
    if (setting > 0)
        return setting;
    return media ? kDefaultMaxMediaBytes : kDefaultMaxResponseBytes;
}

}  // namespace jardin
