#pragma once

#include <QString>

#include "messaging/Message.h"
#include "services/Json.h"

namespace jardin {

// One conversation as the lists show it.
struct Conversation {
    QString creationDate;
    qint32 id = 0;  // opens the thread
    Message initialMessage;
    bool isDefault = false;
    bool newMessage = false;  // has messages the user has not read
    Message lastMessage;      // the family list shows its text, date and read state
    QString senderImageURL;
    bool seen = false;
    QString title;  // empty for a conversation without title
};
JARDIN_RECORD(Conversation, creationDate, id, initialMessage, isDefault, newMessage, lastMessage,
              senderImageURL, seen, title)

}  // namespace jardin
