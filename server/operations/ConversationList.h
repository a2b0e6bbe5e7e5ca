#pragma once

#include <cstdint>

#include "../Envelope.h"

namespace jardin::server {

struct OperationContext;

// The signed-in user's conversations (as family or as staff) that hold a message, the one with
// the newest message first, at most `amount`: the records of the conversation answer.
Json conversationList(OperationContext& context, std::int64_t amount);

}  // namespace jardin::server
