#pragma once

#include "runtime/Routine.h"
#include "services/WebRequest.h"

namespace jardin {

struct WebResponse;

// Sends one upload of a post's file and tells whether the backend took it ("File succefuly
// uploaded" is logged then); failures are logged by the request task pattern.
Task<bool> SendMultimediaUpload(WebRequest request, WebResponse* answer = nullptr);

}  // namespace jardin
