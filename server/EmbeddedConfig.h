#pragma once

#include <string_view>

namespace jardin::server {

// The endpoint configuration the server was built with (the same asset the app ships).
std::string_view embeddedEndpointConfig();

}  // namespace jardin::server
