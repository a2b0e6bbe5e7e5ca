#include "UploadAnswer.h"

#include "authoring/AuthoringLog.h"
#include "services/Call.h"

namespace jardin {

Task<bool> SendMultimediaUpload(WebRequest request, WebResponse* answer) {
    // The answer's data (the post's messages) is not read, only whether it is there as a record.
    const auto result = co_await call<nlohmann::json>(std::move(request));
    if (answer)
        *answer = result.response;
    if (result.outcome != CallOutcome::Data)
        co_return false;
    // The post's messages come as a record: any other data is no answer of an upload.
    if (!result.data()->is_object()) {
        qCWarning(lcAuthoring) << "could not decode the answer of addMultimediaToPost (no record)";
        co_return false;
    }
    qCInfo(lcAuthoring) << "File succefuly uploaded";
    co_return true;
}

}  // namespace jardin
