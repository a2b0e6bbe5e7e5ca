#pragma once

#include <string>
#include <string_view>

namespace jardin::server {

// `text` as one log line: control characters and bytes above 0x7e are written as \xNN (and a
// backslash as \\), so that nothing a client sends can start a line of its own.
std::string printable(std::string_view text);

}  // namespace jardin::server
