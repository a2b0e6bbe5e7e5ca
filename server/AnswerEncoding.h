#pragma once

#include <httplib.h>

namespace jardin::server {

// Finishes a JSON answer on its way out: a 200 gets a strong validator (`ETag`, a hash of the
// body as sent) and becomes a 304 without body when the request's If-None-Match holds it; a body
// over `kCompressedFromBytes` is sent gzip-compressed when the request accepts gzip. The library
// compresses only a bare "application/json", never the answers' "; charset=utf-8" type, so the
// compression is done here.
void finishAnswer(const httplib::Request& request, httplib::Response& response);

constexpr std::size_t kCompressedFromBytes = 1024;

}  // namespace jardin::server
