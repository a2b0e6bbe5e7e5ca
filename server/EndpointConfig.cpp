/*
 * Turns the endpoint configuration text into the routes to serve. parseRoutes checks the
 * document's overall shape first and throws if it is wrong, then goes through the entries in
 * order, reduces each URL to path and query with stripOrigin, and drops unusable entries one by
 * one without failing the rest.
 */
#include "EndpointConfig.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

namespace jardin::server {

namespace {

// A configured URL may be absolute; only its path and query matter for routing.
std::string stripOrigin(std::string url) {
    const auto scheme = url.find("://");
    if (scheme != std::string::npos) {
        const auto pathStart = url.find('/', scheme + 3);
        url = pathStart == std::string::npos ? std::string("/") : url.substr(pathStart);
    }
    return url;
}

}  // namespace

std::vector<Route> parseRoutes(std::string_view configJson) {
    // With exceptions off, malformed text yields a discarded value, which is not an object, so the
    // check below catches syntax errors too.
    const auto document = nlohmann::json::parse(configJson, nullptr, false);
    if (!document.is_object()) {
        throw std::runtime_error("the endpoint configuration is not a JSON object");
    }
    const auto entries = document.find("rawServiceURL");
    if (entries == document.end() || !entries->is_array()) {
        throw std::runtime_error("the endpoint configuration has no \"rawServiceURL\" list");
    }

    std::vector<Route> routes;
    std::set<std::string> paths;
    for (const auto& entry : *entries) {
        if (!entry.is_object()) {
            continue;
        }
        const auto name = entry.find("name");
        const auto url = entry.find("url");
        if (name == entry.end() || !name->is_string() || url == entry.end() || !url->is_string()) {
            continue;
        }
        Route route;
        route.operation = name->get<std::string>();
        if (const auto service = entry.find("service");
            service != entry.end() && service->is_number_integer()) {
            route.service = service->get<int>();
        }
        const std::string target = stripOrigin(url->get<std::string>());
        const auto question = target.find('?');
        // Without a '?' the position is npos and substr takes the whole target.
        route.path = target.substr(0, question);
        if (question != std::string::npos) {
            route.queryTemplate = target.substr(question + 1);
        }
        if (route.operation.empty() || route.path.empty() || route.path.front() != '/') {
            continue;
        }
        // Checked last, so an entry skipped above never claims a path that a later valid entry
        // needs.
        if (!paths.insert(route.path).second) {
            continue;
        }
        routes.push_back(std::move(route));
    }
    return routes;
}

}  // namespace jardin::server
