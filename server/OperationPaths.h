#pragma once

#include <string>
#include <vector>

namespace jardin::server {

// One served route: an operation and the path it answers on.
struct Route {
    int service = -1;       // the operation's number
    std::string operation;  // "login", "firebaseFCM", ...
    std::string path;       // e.g. "/api/post"
    std::string
        queryTemplate;  // what the client's configured URL has after '?', e.g. "DATE&AMOUNT"
};

// The server's own copy of every operation's path. It is not read from the app's endpoint
// configuration, so a path changed there fails the tests instead of moving both sides.
const std::vector<Route>& operationPaths();

}  // namespace jardin::server
