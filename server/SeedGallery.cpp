#include "SeedGallery.h"

#include <chrono>
#include <vector>

#include "Database.h"
#include "Media.h"

namespace jardin::server {

namespace {

struct GalleryItem {
    std::string documentName, contentType, thumbnailName;
};

constexpr std::int64_t kHoursBetweenItems = 5;
// The extra pictures share the last minute before the seeded ones, many in each second, as a
// family's burst of shared photos does.
constexpr std::int64_t kExtraSpanSeconds = 58;

// The clip follows picture 3 and the circular follows picture 5, so they appear only when the
// family has that many pictures. Asking for 8 pictures gives 10 items: 1, 2, 3, clip, 4, 5,
// circular, 6, 7, 8. The circular borrows the thumbnail of picture 5.
std::vector<GalleryItem> itemsFor(int pictures) {
    std::vector<GalleryItem> items;
    for (int number = 1; number <= pictures; ++number) {
        items.push_back({pictureName(number), "image/jpeg", pictureThumbnailName(number)});
        if (number == 3) {
            items.push_back({kClipName, "video/x-msvideo", kClipThumbnailName});
        }
        if (number == 5) {
            items.push_back({kCircularName, "application/pdf", pictureThumbnailName(number)});
        }
    }
    return items;
}

}  // namespace

void createGallerySchema(Database& db) {
    db.execScript(R"sql(
CREATE TABLE IF NOT EXISTS gallery_items (
    id              INTEGER PRIMARY KEY,
    user_id         INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    document_name   TEXT NOT NULL,
    content_type    TEXT NOT NULL,
    thumbnail_name  TEXT NOT NULL,
    shared_at       INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS gallery_items_by_user ON gallery_items (user_id, shared_at);
)sql");
}

// No check is made for earlier rows, so a second run shares the same items again.
void seedGallery(Database& db, const std::map<std::string, std::int64_t>& userIds,
                 std::int64_t now) {
    createGallerySchema(db);
    auto insert = db.prepare(
        "INSERT INTO gallery_items (user_id, document_name, content_type, thumbnail_name, "
        "shared_at) VALUES (?1, ?2, ?3, ?4, ?5)");
    const std::map<std::string, int> picturesPerFamily = {
        {"familia.gomez@jardin.demo", kPictureCount}, {"familia.perez@jardin.demo", 8}};
    for (const auto& [email, pictures] : picturesPerFamily) {
        const auto user = userIds.find(email);
        // A family whose account was not seeded is left out instead of failing the whole seed.
        if (user == userIds.end()) {
            continue;
        }
        std::int64_t sharedAt = now - 60;
        for (const auto& item : itemsFor(pictures)) {
            insert.reset();
            insert.bind(1, user->second)
                .bind(2, item.documentName)
                .bind(3, item.contentType)
                .bind(4, item.thumbnailName)
                .bind(5, sharedAt);
            insert.run();
            // Steps back 18000 seconds per item, so list order becomes date order. The first item
            // is dated now - 60 and the tenth now - 162060.
            sharedAt -= kHoursBetweenItems * 3600;
        }
    }
}

void seedExtraGallery(Database& db, std::int64_t userId, int count) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    Transaction transaction(db);
    auto insert = db.prepare(
        "INSERT INTO gallery_items (user_id, document_name, content_type, thumbnail_name, "
        "shared_at) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (int index = 0; index < count; ++index) {
        const int number = index % kPictureCount + 1;
        insert.reset();
        insert.bind(1, userId)
            .bind(2, pictureName(number))
            .bind(3, "image/jpeg")
            .bind(4, pictureThumbnailName(number))
            .bind(5, static_cast<std::int64_t>(now - 1 - index * kExtraSpanSeconds / count));
        insert.run();
    }
    transaction.commit();
}

}  // namespace jardin::server
