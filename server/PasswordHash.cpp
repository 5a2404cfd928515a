/*
 * Hashes and checks passwords and makes random ones with libsodium, starting the library at each
 * entry point so callers need no setup.
 */
#include "PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace {
void StartSodium() {
    // Repeated calls are fine: sodium_init returns 1 when it has already run, and only a negative
    // result is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not start");
}
}  // namespace

std::string HashPassword(const std::string& password) {
    StartSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return hash;
}

bool VerifyPassword(const std::string& hash, const std::string& password) {
    StartSodium();
    if (hash.empty())
        return false;
    // The stored text contains the salt and cost settings, so nothing else is needed to check it.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string MakeRandomPassword(std::size_t length) {
    StartSodium();
    // Leaves out I, O, l, 0 and 1, which are easily confused. The sizeof below counts the closing
    // zero, hence the - 1.
    static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    std::string password;
    for (std::size_t i = 0; i < length; ++i)
        password.push_back(kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)]);
    return password;
}
