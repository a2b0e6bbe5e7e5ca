#pragma once

#include <optional>
#include <string>

#include "Envelope.h"

namespace jardin::server {

// How much structure a JSON text from outside may have. The document type keeps its members in
// order and finds a key by walking them, so an object's members are bounded as well as the whole.
struct JsonBounds {
    int maxDepth = 64;
    std::size_t maxObjectMembers = 1000;
    std::size_t maxValues = 100000;
};

// `text` as a document, or nothing when it is not JSON or exceeds `bounds`. The bounds are checked
// by a streaming pass first, so that no document (and no deep recursion) is built for a text that
// exceeds them.
std::optional<Json> parseBoundedJson(const std::string& text, const JsonBounds& bounds = {});

}  // namespace jardin::server
