/*
 * Hashes passwords with PBKDF2 and checks them later. Both directions go through derive, and the
 * salt, iteration count and key length stored with a hash are what verification repeats.
 */
#include "PasswordHasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace jardin::server {

namespace {

// These sizes apply to new hashes only; verifyPassword takes its lengths from the stored record,
// so changing them leaves existing hashes usable.
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kKeyBytes = 32;

std::vector<unsigned char> derive(std::string_view password, const std::vector<unsigned char>& salt,
                                  int iterations, std::size_t length) {
    std::vector<unsigned char> key(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(key.size()), key.data()) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    return key;
}

}  // namespace

PasswordHash hashPassword(std::string_view password, int iterations) {
    PasswordHash result;
    result.iterations = iterations;
    result.salt.resize(kSaltBytes);
    if (RAND_bytes(result.salt.data(), static_cast<int>(result.salt.size())) != 1) {
        throw std::runtime_error("no random bytes for the salt");
    }
    result.hash = derive(password, result.salt, iterations, kKeyBytes);
    return result;
}

bool verifyPassword(std::string_view password, const PasswordHash& stored) {
    // An empty hash must be refused here, since comparing zero bytes below would count as a match.
    if (stored.iterations <= 0 || stored.hash.empty()) {
        return false;
    }
    const auto candidate = derive(password, stored.salt, stored.iterations, stored.hash.size());
    // Both buffers have the same length because the candidate was derived to the stored hash's
    // size.
    return CRYPTO_memcmp(candidate.data(), stored.hash.data(), candidate.size()) == 0;
}

}  // namespace jardin::server
