#pragma once

#include <QList>
#include <QString>

#include "wall/MultimediaFileWithThumbnail.h"
#include "wall/ReceiversData.h"

namespace jardin {

// One post of the wall (and of the staff post history).
struct PostData {
    qint32 idSender = 0;
    qint32 id = 0;
    bool isFavourite = false;  // sent by the backend; the wall does not use it
    QString description;
    QString title;
    QList<MultimediaFileWithThumbnail> multimedias;  // absent and empty read the same
    QString date;                                    // read with the general date parser
    QString senderName;
    QString senderSurname;
    QList<ReceiversData> recievers;
};
JARDIN_RECORD(PostData, idSender, id, isFavourite, description, title, multimedias, date,
              senderName, senderSurname, recievers)

}  // namespace jardin
