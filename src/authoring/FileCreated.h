#pragma once

#include <QByteArray>

#include "authoring/FileInfo.h"

namespace jardin {

// A picked file held in memory until the owning screen sends it.
struct FileCreated {
    FileInfo fileInfo;
    QByteArray data;  // the whole content, read when it was picked
};

}  // namespace jardin
