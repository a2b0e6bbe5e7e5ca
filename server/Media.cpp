#include "Media.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "MediaType.h"

namespace jardin::server {

namespace {

namespace fs = std::filesystem;

// Pads to two digits, so 7 gives "07" and 100 stays "100". The longest prefix used here has 14
// characters; with an int of up to 11, ".jpg" and the terminator that makes 30, within the buffer.
std::string numbered(const char* prefix, int number) {
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%s%02d.jpg", prefix, number);
    return buffer.data();
}

// The match is case-sensitive: "a.JPG" is sent as application/octet-stream, as is a name without a
// dot.
std::string contentTypeOf(const std::string& name) {
    const auto dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (extension == "jpg" || extension == "jpeg") {
        return "image/jpeg";
    }
    if (extension == "png") {
        return "image/png";
    }
    if (extension == "avi") {
        return "video/x-msvideo";
    }
    if (extension == "mp4") {
        return "video/mp4";
    }
    if (extension == "pdf") {
        return "application/pdf";
    }
    return "application/octet-stream";
}

// Reads Linux's link to the running binary; an empty path tells defaultMediaDir to skip the
// folders beside it.
fs::path executableFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

bool readFile(const fs::path& path, std::string& contents) {
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link; links in the
    // folders above it are still followed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    // Checking the open descriptor, not the path, ensures that the file checked is the file read,
    // even if the name is replaced meanwhile.
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (ok) {
        contents.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        // read may return less than asked, so it repeats until the size is reached. An error or an
        // early end, as when the file shrinks, gives false with contents partly filled; an empty
        // file succeeds without a read.
        while (ok && done < contents.size()) {
            const ssize_t n = ::read(fd, contents.data() + done, contents.size() - done);
            ok = n > 0;
            done += ok ? static_cast<std::size_t>(n) : 0;
        }
    }
    ::close(fd);
    return ok;
}

void notFound(httplib::Response& response) {
    response.status = 404;
    response.set_content("Archivo no encontrado", "text/plain; charset=utf-8");
}

}  // namespace

std::string pictureName(int number) {
    return numbered("picture-", number);
}

std::string pictureThumbnailName(int number) {
    return numbered("thumb-picture-", number);
}

std::string defaultMediaDir() {
    const fs::path folder = executableFolder();
    if (!folder.empty()) {
        for (const fs::path& candidate :
             {folder / "media", folder / ".." / "share" / "jardin-server" / "media"}) {
            std::error_code error;
            // The error_code overload makes a missing candidate count as false instead of
            // throwing. The circular stands for the whole folder: one without it is passed over.
            if (fs::is_regular_file(candidate / kCircularName, error)) {
                return candidate.lexically_normal().string();
            }
        }
    }
    return JARDIN_MEDIA_DIR;
}

bool isMediaName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.' ||
        name.find("..") != std::string::npos) {
        return false;
    }
    // Explicit ASCII ranges keep the result independent of the locale and rule out slashes, spaces
    // and NUL bytes.
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

void mountMedia(httplib::Server& server, const std::string& folder,
                std::function<void(const httplib::Request&)> onRequest) {
    const fs::path root = folder.empty() ? fs::path(defaultMediaDir()) : fs::path(folder);
    // Everything after /media/ is captured so that a name with separators is refused here, not
    // left to another route.
    server.Get(R"(/media/(.*))",
               [root, onRequest](const httplib::Request& request, httplib::Response& response) {
                   if (onRequest) {
                       onRequest(request);
                   }
                   const std::string name = request.matches[1];
                   std::string bytes;
                   if (!isMediaName(name) || !readFile(root / name, bytes)) {
                       notFound(response);
                       return;
                   }
                   const std::string type = contentTypeOf(name);
                   response.set_header("X-Content-Type-Options", "nosniff");
                   if (!isShownInPlace(type))
                       response.set_header("Content-Disposition", "attachment");
                   // The status is left to the server: 200, or 206 for a Range request.
                   response.set_content(bytes, type);
               });
}

}  // namespace jardin::server
