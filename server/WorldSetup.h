#pragma once

// Opening a data folder: the folder itself (owner only), the world file with its first
// seed, the staff password, and the served folder.

#include "SandboxOptions.h"

#include <filesystem>
#include <string>

class Database;

// Makes the data folder when it is missing and returns the path of the world file.
std::string PrepareDataFolder(const SandboxOptions& options);
// Seeds a fresh world; sets the staff password when one was given. A password made up
// here is printed once on standard error and written to an owner-only file.
void PrepareWorld(Database& database, const SandboxOptions& options);
std::filesystem::path PrepareServedFolder(const SandboxOptions& options);
// The options of world k (from 1), once the worlds before it are prepared: the first
// world's are the options themselves; a later one has a data folder of its own inside the
// first's, ports of its own and the first world's staff password.
SandboxOptions WorldOptions(const SandboxOptions& options, int world);
