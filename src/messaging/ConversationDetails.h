#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "messaging/Message.h"
#include "services/Json.h"
#include "wall/ReceiversData.h"

namespace jardin {

// A user who received a staff conversation, with that user's own conversation.
struct UserRecievers {
    QString userName;
    qint32 userID = 0;
    qint32 conversationId = 0;
    bool seen = false;
};
JARDIN_RECORD(UserRecievers, userName, userID, conversationId, seen)

struct ConversationDetails {
    qint32 id = 0;
    QList<Message> messages;
    QList<ReceiversData> recievers;
    QList<UserRecievers> usersRecievers;
    QString creationDate;
};
JARDIN_RECORD(ConversationDetails, id, messages, recievers, usersRecievers, creationDate)

// Data of getSingleConversationInfo: the first entry describes the conversation asked for.
struct ConversationDetailsData {
    QList<ConversationDetails> details;
};
JARDIN_RECORD(ConversationDetailsData, details)

}  // namespace jardin
