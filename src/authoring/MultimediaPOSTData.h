#pragma once

#include <QByteArray>
#include <QString>

namespace jardin {

// One picked file on its way to a post, in memory only.
struct MultimediaPOSTData {
    QByteArray file;
    QString fileName;         // the picked file's name without extension
    QString fileDescription;  // the same
    QByteArray thumbnail;     // the file's bytes again
    QString filePath;         // the picked file's full name with extension ("IMG_0001.jpg")
};

}  // namespace jardin
