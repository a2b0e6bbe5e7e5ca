#pragma once

#include <QString>

#include "services/Json.h"

namespace jardin {

// One message of a conversation.
struct Message {
    qint32 senderId = 0;  // the signed-in user's userID for their own messages
    bool seen = false;
    QString text;
    QString date;         // readable by GetFormatedDate
    QString attachedURL;  // empty when there is no attachment
    QString senderName;
    qint32 receiverId = 0;
    QString receiverName;
    qint32 messageId = 0;  // the id a deletion names
    bool isDeleted = false;
    QString contentType;  // of the attachment ("image/png", "application/pdf")
};
JARDIN_RECORD(Message, senderId, seen, text, date, attachedURL, senderName, receiverId,
              receiverName, messageId, isDeleted, contentType)

}  // namespace jardin
