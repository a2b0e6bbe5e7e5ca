#pragma once

#include <QList>
#include <optional>

#include "messaging/Message.h"
#include "services/Json.h"

namespace jardin {

// Data of openConversation and sendMessage: a conversation's messages in the order shown.
struct Messages {
    std::optional<QList<Message>> messages;
};
JARDIN_RECORD(Messages, messages)

}  // namespace jardin
