#pragma once

#include <optional>
#include <string>

namespace jardin::server {

// The media type of a file the app can send, read from its first bytes: pictures (JPEG, PNG, GIF,
// BMP, WebP, HEIC), videos (MP4, QuickTime, 3GP, AVI, WebM/Matroska) and PDF documents. Anything
// else, whatever its sender declared, has none.
std::optional<std::string> sniffedMediaType(const std::string& bytes);

// Pictures and videos are shown in place; every other type is only ever downloaded.
bool isShownInPlace(const std::string& mediaType);

}  // namespace jardin::server
