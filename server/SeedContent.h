#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace jardin::server {

class Database;

// The content library: catalogs grouped by category and subcategory, their documents, and one
// favourites catalog (subcategory 5) per family with the documents that family keeps.
//
// A document's `content_url` is either an absolute web address or "media:<name>", a file of the
// demo media folder whose address is built per request.
void createContentSchema(Database& db);

// The one top-level category of the library and the favourites subcategory.
inline constexpr int kLibraryCategory = 1;
inline constexpr int kFavoritesSubcategory = 5;

// Seeds the library, a favourites catalog for every family of `familyIds` (e-mail → user id) and
// one favourite for familia.gomez.
void seedContent(Database& db, const std::map<std::string, std::int64_t>& familyIds);

}  // namespace jardin::server
