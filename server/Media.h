#pragma once

#include <functional>
#include <string>

namespace httplib {
struct Request;
class Server;
}  // namespace httplib

namespace jardin::server {

// The demo media: pictures, their thumbnails, a video clip and a PDF circular, generated at build
// time into a folder and served without a token at /media/<name>.
constexpr int kPictureCount = 64;
constexpr const char* kClipName = "clip.avi";
constexpr const char* kClipThumbnailName = "thumb-clip.jpg";
constexpr const char* kCircularName = "circular.pdf";

// "picture-07.jpg" and "thumb-picture-07.jpg" for number 7 (1..kPictureCount).
std::string pictureName(int number);
std::string pictureThumbnailName(int number);

// The folder served when no other is configured: a "media" folder next to the executable or in
// ../share/jardin-server/media when one exists, otherwise the one the build produced.
std::string defaultMediaDir();

// A plain file name of the media folder: no separators, no leading dot, no "..".
bool isMediaName(const std::string& name);

// Serves GET /media/<name> from `folder` (empty = defaultMediaDir()); `onRequest` sees every
// request that reaches the route (the server records them). Only regular files of the folder
// itself are served: a symbolic link is not followed.
void mountMedia(httplib::Server& server, const std::string& folder,
                std::function<void(const httplib::Request&)> onRequest = {});

}  // namespace jardin::server
