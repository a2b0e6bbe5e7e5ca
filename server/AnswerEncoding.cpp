#include "AnswerEncoding.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <array>
#include <cctype>
#include <string_view>

namespace jardin::server {

namespace {

std::string hexOf(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xf];
    }
    return text;
}

// The first 128 bits of the body's SHA-256, quoted; `suffix` names the encoding sent.
std::string entityTagOf(const std::string& body, std::string_view suffix) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_Digest(body.data(), body.size(), digest.data(), &size, EVP_sha256(), nullptr);
    return '"' + hexOf(digest.data(), std::min<unsigned int>(size, 16)) + std::string(suffix) + '"';
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Calls `visit` with each comma-separated element of a header value, trimmed.
template <typename Visit>
void forEachElement(std::string_view value, Visit visit) {
    while (!value.empty()) {
        const auto comma = value.find(',');
        visit(trimmed(value.substr(0, comma)));
        if (comma == std::string_view::npos) {
            break;
        }
        value.remove_prefix(comma + 1);
    }
}

// Whether Accept-Encoding names gzip (or any encoding) without refusing it with q=0.
bool acceptsGzip(const httplib::Request& request) {
    bool accepted = false;
    forEachElement(lower(request.get_header_value("Accept-Encoding")), [&](std::string_view item) {
        const auto semicolon = item.find(';');
        const std::string_view coding = trimmed(item.substr(0, semicolon));
        if (coding != "gzip" && coding != "*") {
            return;
        }
        std::string_view parameters =
            semicolon == std::string_view::npos ? std::string_view() : item.substr(semicolon + 1);
        const bool refused = trimmed(parameters).starts_with("q=0") &&
                             trimmed(parameters).find_first_of("123456789") == std::string::npos;
        accepted = accepted || !refused;
    });
    return accepted;
}

bool matches(const httplib::Request& request, const std::string& tag) {
    bool matched = false;
    for (auto [it, end] = request.headers.equal_range("If-None-Match"); it != end; ++it) {
        forEachElement(it->second, [&](std::string_view candidate) {
            if (candidate.starts_with("W/")) {
                candidate.remove_prefix(2);
            }
            matched = matched || candidate == tag || candidate == "*";
        });
    }
    return matched;
}

// `body` as one gzip member; empty when zlib fails.
std::string gzip(const std::string& body) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    std::string compressed(deflateBound(&stream, body.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    const int status = deflate(&stream, Z_FINISH);
    compressed.resize(stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END ? compressed : std::string();
}

}  // namespace

void finishAnswer(const httplib::Request& request, httplib::Response& response) {
    if (response.status != 200 ||
        response.get_header_value("Content-Type").rfind("application/json", 0) != 0 ||
        response.has_header("Content-Encoding")) {
        return;
    }
    const bool compress = response.body.size() > kCompressedFromBytes && acceptsGzip(request);
    const std::string tag = entityTagOf(response.body, compress ? "-gzip" : "");
    response.set_header("ETag", tag);
    response.set_header("Vary", "Accept-Encoding");
    if (matches(request, tag)) {
        response.status = 304;
        response.body.clear();
        return;
    }
    if (compress) {
        if (std::string compressed = gzip(response.body); !compressed.empty()) {
            response.body = std::move(compressed);
            response.set_header("Content-Encoding", "gzip");
        }
    }
}

}  // namespace jardin::server
