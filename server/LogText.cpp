/*
 * Escapes text byte by byte so that it stays on one log line.
 */
#include "LogText.h"

#include <cstdio>

namespace jardin::server {

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // As unsigned, byte 0xe9 is 233 and prints as \xe9; a negative char would be widened to
        // ffffffe9.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte > 0x7e) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace jardin::server
