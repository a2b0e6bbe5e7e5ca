#pragma once

#include <filesystem>
#include <optional>

#include "ReceivedFile.h"
#include "ServerLimits.h"
#include "Uploads.h"
#include "operations/Operation.h"

namespace httplib {
class ContentReader;
}

namespace jardin::server {

// Reads the body of an upload (an operation that takes file parts) as it arrives: each file part
// of a declared file field to a file of `folder`, the text fields into the request's form (the
// form without files into its body), so that no file is ever whole in memory. The parts' names
// are checked as they come (after an undeclared or repeated one the rest is dropped), text within
// `maxFormBytes` (a form without files within `maxFieldFormBytes`), each file within
// `maxAttachmentBytes` and all together within what the sender may still store. The refusal when
// the body is not taken.
std::optional<Refusal> receiveUploadBody(const httplib::Request& request,
                                         const httplib::ContentReader& reader,
                                         const OperationDeclaration& declaration,
                                         const std::filesystem::path& folder,
                                         const UploadAllowance& allowance,
                                         const ServerLimits& limits, ReceivedFiles& files);

// Reads the body of an upload refused before it and drops it, so that the sender, still sending,
// reads the answer rather than a reset connection; nothing of it is kept.
void dropUploadBody(const httplib::Request& request, const httplib::ContentReader& reader);

}  // namespace jardin::server
