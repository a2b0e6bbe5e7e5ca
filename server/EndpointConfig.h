#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jardin::server {

// One served route: an operation of the endpoint configuration and the path it answers on.
struct Route {
    int service = -1;           // the operation's number
    std::string operation;      // "login", "firebaseFCM", ...
    std::string path;           // the configured URL up to '?', e.g. "/api/post"
    std::string queryTemplate;  // what follows '?', placeholders included, e.g. "DATE&AMOUNT"
};

// Reads the "rawServiceURL" entries of an endpoint configuration document. Entries without a name
// or path are skipped; when two entries share a path, the first one keeps it. Throws
// std::runtime_error when the document is not a JSON object with a "rawServiceURL" list.
std::vector<Route> parseRoutes(std::string_view configJson);

}  // namespace jardin::server
