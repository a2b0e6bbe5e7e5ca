#pragma once

#include <QList>

#include "wall/PostData.h"

namespace jardin {

// Data of the `post` operation: one page, newest first.
struct PostDataServiceResponse {
    QList<PostData> posts;
};
JARDIN_RECORD(PostDataServiceResponse, posts)

}  // namespace jardin
