#pragma once

#include <QString>

#include "services/DiskCache.h"

namespace jardin {

// What the device keeps for the signed-in account, in a folder of that account under the
// platform's cache folder (named after a hash of the account, owner-only): the picture cache now,
// an offline store later. Signing out wipes it.
class AccountCache {
  public:
    AccountCache() = delete;

    // The settings key of the picture cache's size, in megabytes.
    static constexpr auto kPictureMegabytesKey = "cache/pictureMegabytes";
    static constexpr int kDefaultPictureMegabytes = 200;

    // Empty when nobody is signed in.
    static void setAccount(const QString& account);
    static QString account();
    // The signed-in account's folder; empty when nobody is signed in.
    static QString folder();
    // The compressed pictures of the signed-in account; null when nobody is signed in.
    static DiskCache* pictures();
    // Deletes everything kept for the signed-in account.
    static void wipe();
};

}  // namespace jardin
