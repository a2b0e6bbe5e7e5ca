#pragma once

#include <QtGlobal>

namespace jardin {

struct WebRequest;

// What every request is held to. Each limit is a setting with a default:
//   "network/timeoutMs"         whole request, default 30 s (a request may set its own); for an
//                               upload (a form with files, no time-out of its own) the time no
//                               byte moved, so a large file on a slow uplink still goes up
//   "network/maxResponseBytes"  body of an operation's answer, default 16 MB
//   "network/maxMediaBytes"     body of a media download, default 64 MB
//   "network/uploadTimeoutMs"   an upload with a time-out of its own (its caller's default)
class NetworkLimits {
  public:
    NetworkLimits() = delete;

    static constexpr const char* kTimeoutKey = "network/timeoutMs";
    static constexpr const char* kMaxResponseKey = "network/maxResponseBytes";
    static constexpr const char* kMaxMediaKey = "network/maxMediaBytes";
    static constexpr const char* kUploadTimeoutKey = "network/uploadTimeoutMs";
    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr qint64 kDefaultMaxResponseBytes = 16LL << 20;
    static constexpr qint64 kDefaultMaxMediaBytes = 64LL << 20;

    static int timeoutMs(const WebRequest& request);
    // Whether the time-out counts from the last byte sent or received rather than from the start:
    // a form with files whose caller set no time-out of its own.
    static bool endsOnStall(const WebRequest& request);
    // The time-out of an upload that times itself: the setting, else `defaultMs`.
    static int uploadTimeoutMs(int defaultMs);
    // Media downloads are the requests built for no operation.
    static qint64 maxBodyBytes(const WebRequest& request);
};

}  // namespace jardin
