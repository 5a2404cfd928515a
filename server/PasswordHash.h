#pragma once

// Salted password hashes (libsodium crypto_pwhash_str); the only form a password is kept in.

#include <string>

// Throws std::runtime_error when libsodium cannot start or runs out of memory.
std::string HashPassword(const std::string& password);
bool VerifyPassword(const std::string& hash, const std::string& password);
// Letters and digits from the system's random source.
std::string MakeRandomPassword(std::size_t length);
