/*
 * Gets a data folder ready for a server. PrepareDataFolder comes first, as it returns the path of
 * the world file; PrepareWorld then creates the tables and seeds them once. WorldOptions may read
 * the password file that PrepareWorld wrote for the first world, so that world has to be prepared
 * before the options of a later one are made.
 */
#include "WorldSetup.h"

#include "AccountStore.h"
#include "Database.h"
#include "FileTree.h"
#include "PasswordHash.h"
#include "WorldSchema.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPasswordFile = "staff-password.txt";

void WriteOwnerOnlyFile(const fs::path& path, const std::string& text) {
    // O_NOFOLLOW makes the open fail when the file name itself is a symbolic link. The mode 0600
    // counts only for a new file, so fchmod sets it on an existing one too.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
    ::fchmod(fd, 0600);
    // A short write counts as a failure too.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written)
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::string PrepareDataFolder(const SandboxOptions& options) {
    const fs::path folder = options.dataDir;
    if (!fs::exists(folder)) {
        fs::create_directories(folder);
        // Only a folder made here gets these permissions; an existing one keeps its own.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    }
    // The world file holds the password hashes: owner only, made so before SQLite opens it.
    const fs::path world = folder / "world.sqlite";
    // Without O_TRUNC an existing world file keeps its contents.
    const int fd = ::open(world.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot open " + world.string() + ": " + std::strerror(errno));
    ::close(fd);
    return world.string();
}

void PrepareWorld(Database& database, const SandboxOptions& options) {
    CreateWorldSchema(database);
    if (IsWorldSeeded(database)) {
        if (!options.staffPassword.empty())
            AccountStore(database).SetPassword("super", options.staffPassword);
        return;
    }
    std::string password = options.staffPassword;
    if (password.empty()) {
        password = MakeRandomPassword(16);
        const fs::path file = fs::path(options.dataDir) / kPasswordFile;
        // Written before seeding: if this throws, the world stays unseeded and the next start
        // makes a new password.
        WriteOwnerOnlyFile(file, "super\n" + password + "\n");
        std::fprintf(stderr, "quarv-sandbox: staff account \"super\", password %s (also in %s, shown only now)\n",
                     password.c_str(), file.c_str());
    }
    SeedWorld(database, password);
}

SandboxOptions WorldOptions(const SandboxOptions& options, int world) {
    if (world <= 1)
        return options;
    SandboxOptions own = options;
    own.dataDir = (fs::path(options.dataDir) / ("world" + std::to_string(world))).string();
    // Left empty so that PrepareServedFolder picks the files folder inside this world's own data
    // folder.
    own.filesDir.clear();
    // Each world moves on by two ports: from 7000, world 2 gets 7002 and world 3 gets 7004. A port
    // of 0 stays 0.
    const auto shifted = [world](int port) { return port == 0 ? 0 : port + 2 * (world - 1); };
    own.gamePort = shifted(options.gamePort);
    own.npcPort = shifted(options.npcPort);
    if (own.staffPassword.empty()) {
        // The first line is the account name and the second the password. Without the file the
        // password stays empty, and PrepareWorld makes one up.
        std::ifstream file(fs::path(options.dataDir) / kPasswordFile);
        std::string account;
        std::getline(file, account);
        std::getline(file, own.staffPassword);
    }
    return own;
}

fs::path PrepareServedFolder(const SandboxOptions& options) {
    if (!options.filesDir.empty())
        return options.filesDir;
    const fs::path folder = fs::path(options.dataDir) / "files";
    // Samples go only into a missing folder, so one emptied by hand stays empty.
    if (!fs::exists(folder))
        SeedSampleFiles(folder);
    return folder;
}
