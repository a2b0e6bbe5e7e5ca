#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jardin::server {

class Database;

// A medium of a post, by its name in the media folder (URLs are made per request).
struct DemoPostMedium {
    std::string name;         // "picture-03.jpg", "clip.avi", "circular.pdf"
    std::string thumbnail;    // "thumb-picture-03.jpg"; empty = none
    std::string contentType;  // as declared at upload
    std::string description;
};

// Who a post is addressed to: "kindergarten" (everyone), "course" (families of a course) or
// "parent" (one family).
struct DemoPostReceiver {
    std::string type;
    std::int64_t id = 0;
    std::string name;
};

struct DemoPost {
    std::int64_t senderId = 0;
    std::string title;
    std::string description;
    std::string date;  // local date-time "yyyy-MM-ddTHH:mm:ss"
    std::vector<DemoPostMedium> media;
    std::vector<DemoPostReceiver> receivers;
};

// Creates the post tables when they do not exist yet.
void createPostSchema(Database& db);

// Stores a post with its media and receivers; returns its id. Runs inside the caller's
// transaction when there is one.
std::int64_t insertPost(Database& db, const DemoPost& post);

// Creates the post tables and fills them with the demo wall, once (nothing when posts exist).
// Needs the seeded users and courses.
void seedPosts(Database& db);
// Adds `copies` more of every demo post, each copy a day older than the one before (for the
// histories and the wall at real sizes). Needs the seeded posts.
void seedPostCopies(Database& db, int copies);

}  // namespace jardin::server
