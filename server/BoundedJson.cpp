#include "BoundedJson.h"

#include <vector>

namespace jardin::server {

namespace {

// Stops the streaming parse at the first value past the bounds.
class BoundsCheck {
  public:
    explicit BoundsCheck(const JsonBounds& bounds) : bounds_(bounds) {}

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(Json::number_integer_t) { return value(); }
    bool number_unsigned(Json::number_unsigned_t) { return value(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return value(); }
    bool string(Json::string_t&) { return value(); }
    bool binary(Json::binary_t&) { return value(); }
    bool start_object(std::size_t) { return open(); }
    bool key(Json::string_t&) { return ++members_.back() <= bounds_.maxObjectMembers; }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

  private:
    bool value() { return ++values_ <= bounds_.maxValues; }
    bool open() {
        members_.push_back(0);
        return value() && static_cast<int>(members_.size()) <= bounds_.maxDepth;
    }
    bool close() {
        members_.pop_back();
        return true;
    }

    const JsonBounds& bounds_;
    std::vector<std::size_t> members_;  // per open container, its members so far
    std::size_t values_ = 0;
};

}  // namespace

std::optional<Json> parseBoundedJson(const std::string& text, const JsonBounds& bounds) {
    BoundsCheck check(bounds);
    if (!Json::sax_parse(text, &check)) {
        return std::nullopt;
    }
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        return std::nullopt;
    }
    return document;
}

}  // namespace jardin::server
