#pragma once

#include <QList>
#include <optional>

#include "messaging/Conversation.h"
#include "services/Json.h"

namespace jardin {

// Data of the conversation operation: the family's conversations in the order shown.
struct Conversations {
    std::optional<QList<Conversation>> conversations;
};
JARDIN_RECORD(Conversations, conversations)

// Data of getMessageListManagement: the staff user's conversations.
struct GeneralConversations {
    std::optional<QList<Conversation>> generalConversations;
};
JARDIN_RECORD(GeneralConversations, generalConversations)

}  // namespace jardin
