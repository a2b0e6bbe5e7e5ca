#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace jardin::server {

class Database;

// The gallery table: media shared with a family, stored by media file name (the URL is built per
// request, from the host the client used).
void createGallerySchema(Database& db);

// Shares the demo media with the demo families: every picture, the clip and the circular with
// familia.gomez, a few pictures with familia.perez. Dates go back from `now` (Unix seconds), newest
// first. `userIds` maps e-mail to user id.
void seedGallery(Database& db, const std::map<std::string, std::int64_t>& userIds,
                 std::int64_t now);

// Shares `count` more pictures with `userId`, all newer than what seedGallery() dated and spread
// over the minute before now, newest first, their thumbnails taken from the demo pictures in turn
// (a large gallery for measurements and paging).
void seedExtraGallery(Database& db, std::int64_t userId, int count);

}  // namespace jardin::server
