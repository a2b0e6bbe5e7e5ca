#include "MediaType.h"

#include <string_view>

namespace jardin::server {

namespace {

bool hasAt(std::string_view bytes, std::size_t offset, std::string_view magic) {
    return bytes.size() >= offset + magic.size() && bytes.substr(offset, magic.size()) == magic;
}

// ISO base media files (MP4, QuickTime, 3GP, HEIC) start with a box "ftyp" naming a brand.
std::optional<std::string> isoMediaType(std::string_view bytes) {
    if (!hasAt(bytes, 4, "ftyp") || bytes.size() < 12)
        return std::nullopt;
    const std::string_view brand = bytes.substr(8, 4);
    if (brand == "heic" || brand == "heix" || brand == "mif1" || brand == "msf1")
        return "image/heic";
    if (brand == "qt  ")
        return "video/quicktime";
    if (brand.substr(0, 3) == "3gp")
        return "video/3gpp";
    return "video/mp4";
}

}  // namespace

std::optional<std::string> sniffedMediaType(const std::string& content) {
    const std::string_view bytes(content);
    if (hasAt(bytes, 0, "\xFF\xD8\xFF"))
        return "image/jpeg";
    if (hasAt(bytes, 0, "\x89PNG\r\n\x1A\n"))
        return "image/png";
    if (hasAt(bytes, 0, "GIF87a") || hasAt(bytes, 0, "GIF89a"))
        return "image/gif";
    if (hasAt(bytes, 0, "BM") && bytes.size() >= 26)
        return "image/bmp";
    if (hasAt(bytes, 0, "RIFF") && hasAt(bytes, 8, "WEBP"))
        return "image/webp";
    if (hasAt(bytes, 0, "RIFF") && hasAt(bytes, 8, "AVI "))
        return "video/x-msvideo";
    if (hasAt(bytes, 0, "\x1A\x45\xDF\xA3")) {
        // The EBML header names its document type near the start: "webm" or "matroska".
        const bool webm = bytes.substr(0, 64).find("webm") != std::string_view::npos;
        return webm ? "video/webm" : "video/x-matroska";
    }
    if (hasAt(bytes, 0, "%PDF-"))
        return "application/pdf";
    return isoMediaType(bytes);
}

bool isShownInPlace(const std::string& mediaType) {
    return mediaType.starts_with("image/") || mediaType.starts_with("video/");
}

}  // namespace jardin::server
