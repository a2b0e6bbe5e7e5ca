#pragma once

#include <cstddef>
#include <cstdint>

namespace jardin::server {

// What one client may ask of the demo server. The pool of workers grows to far more than what one
// address may hold, so that clients at other addresses are still served while one address is at
// its limit, or while many addresses each hold a worker for as long as their deadlines let them.
// The deadlines count from the first byte a worker reads, never from the wait for a worker.
//
// Uploads (the operations that take file parts) are held to no total time, since a large video on
// a slow uplink takes long; they are cut when their body stalls instead: fewer than
// `uploadStallBytes` read within `uploadStallSeconds`. Their body may hold `maxAttachmentBytes`
// per file part the operation takes, and the form around them. A JSON body is small (a login is a
// few hundred bytes); a form without files holds a long text and its receivers; any other body
// (no operation) is held to `maxBodyBytes`.
struct ServerLimits {
    std::size_t workerThreads = 512;  // the most the pool starts
    std::size_t connectionsPerAddress = 24;
    int acceptBacklog = 1024;      // connections the kernel holds until the server accepts them
    int headerSeconds = 3;         // from the first byte read to the end of the headers
    int requestSeconds = 8;        // from the first byte read to the end of the body
    int socketTimeoutSeconds = 5;  // longest wait for one read or write
    // A connection serves up to this many requests, and waits this long idle for the next one.
    std::size_t keepAliveRequests = 100;
    int keepAliveSeconds = 5;
    int uploadStallSeconds = 5;
    std::size_t uploadStallBytes = 4096;
    // An answer is cut when its client takes fewer bytes than these within these seconds.
    int answerStallSeconds = 5;
    std::size_t answerStallBytes = 16 * 1024;
    std::size_t maxBodyBytes = 32 * 1024 * 1024;
    std::size_t maxJsonBodyBytes = 16 * 1024;
    std::size_t maxFieldFormBytes = 2 * 1024 * 1024;     // 20 000 characters to 10 000 receivers
    std::size_t maxAttachmentBytes = 100 * 1024 * 1024;  // what the client lets a user attach
    std::size_t maxFormBytes = 64 * 1024;                // an upload's text fields and part heads
    std::size_t maxHeaderCount = 64;
    std::size_t maxHeaderBytes = 16 * 1024;  // names and values of all headers together
    std::size_t maxRanges = 1;
    // What one user may keep stored (a family's year of pictures and a few videos) and send
    // within a window: three of the largest attachments the app lets a user pick, with their
    // thumbnails, every ten minutes. A teacher sharing a day's pictures stays far below it; a
    // stolen or scripted token fills no disk.
    std::uint64_t maxStoredBytesPerUser = 1024ull * 1024 * 1024;
    std::uint64_t uploadBytesPerWindow = 320ull * 1024 * 1024;
    int uploadWindowSeconds = 600;
};

}  // namespace jardin::server
