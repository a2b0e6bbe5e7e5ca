#pragma once

#include <QString>

#include "services/Json.h"

namespace jardin {

// Body of the push-token upload.
struct FirebaseRequest {
    QString FcmToken;
};
JARDIN_RECORD(FirebaseRequest, FcmToken)

}  // namespace jardin
