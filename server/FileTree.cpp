/*
 * Turns folder and file names from requests into paths below one root and lists, reads, writes,
 * moves and deletes files there. The operations share a pattern: RealFolder walks the folder
 * segment by segment from m_root, IsPlainName checks the file name, and only then is a path joined
 * and given to the system. Refused names and missing files come back as an empty optional or a
 * FileOutcome. The root is the only state kept, so each call looks at the disk afresh.
 */
#include "FileTree.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// lstat describes a symbolic link itself and not what it points to, so for the callers a link is
// neither a regular file nor a folder.
bool LinkStatus(const fs::path& path, struct stat& status) { return ::lstat(path.c_str(), &status) == 0; }

bool IsRegular(const fs::path& path, struct stat& status) {
    return LinkStatus(path, status) && S_ISREG(status.st_mode);
}

// Anything that takes up the name counts, including a folder or a link that leads nowhere.
bool Exists(const fs::path& path) {
    struct stat status;
    return LinkStatus(path, status);
}

// Both paths are checked already; an existing target is never replaced.
FileOutcome RenameFile(const fs::path& source, const fs::path& target) {
    struct stat status;
    if (!IsRegular(source, status))
        return FileOutcome::Missing;
    // Without this, renaming "a.nw" to "a.nw" would find the file itself in the next check and
    // report Exists.
    if (source == target)
        return FileOutcome::Done;
    // The rename call replaces an existing file without a word, so the target is looked up first.
    if (Exists(target))
        return FileOutcome::Exists;
    return ::rename(source.c_str(), target.c_str()) == 0 ? FileOutcome::Done : FileOutcome::Failed;
}

// The leading dot makes IsPlainName refuse the name, so List leaves out uploads in progress and no
// request can address one.
std::string TemporaryName() {
    static std::mt19937_64 random{std::random_device{}()};
    return ".upload-" + std::to_string(random());
}

}  // namespace

FileTree::FileTree(const fs::path& root) {
    // canonical fails on a path that does not exist, so the folder is made first. Links in the
    // root's own path are resolved here, once; below the root they are refused.
    fs::create_directories(root);
    m_root = fs::canonical(root);
}

// The ban on a leading dot covers "." and ".." as well as hidden files. Bytes from 128 up pass, so
// names in UTF-8 are accepted.
bool FileTree::IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 223 || name.front() == '.')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, a byte such as 0xC3 would be negative and fall under the test for
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 32 || byte == 127 || c == '/' || c == '\\';
    });
}

// The empty folder is plain and means the root. "levels/caves/" is checked as "levels" and then
// "caves"; "levels" fails for want of the closing slash, and "/levels/" and "a//b/" fail on an
// empty segment.
bool FileTree::IsPlainFolder(std::string_view folder) {
    while (!folder.empty()) {
        const std::size_t slash = folder.find('/');
        if (slash == std::string_view::npos || !IsPlainName(folder.substr(0, slash)))
            return false;
        folder.remove_prefix(slash + 1);
    }
    return true;
}

std::optional<fs::path> FileTree::RealFolder(std::string_view folder) const {
    // The loop below relies on this check: it guarantees a slash after each segment, so find
    // cannot come back with npos.
    if (!IsPlainFolder(folder))
        return std::nullopt;
    fs::path path = m_root;
    while (!folder.empty()) {
        const std::size_t slash = folder.find('/');
        path /= std::string(folder.substr(0, slash));
        folder.remove_prefix(slash + 1);
        struct stat status;
        // Tested after each added segment, because lstat on the full path would still follow a
        // link in the middle of it.
        if (!LinkStatus(path, status) || !S_ISDIR(status.st_mode))
            return std::nullopt;
    }
    return path;
}

std::vector<FileEntry> FileTree::List(std::string_view folder) const {
    std::vector<FileEntry> entries;
    const auto real = RealFolder(folder);
    if (!real)
        return entries;
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const fs::directory_entry& item : fs::directory_iterator(*real, error)) {
        const std::string name = item.path().filename().string();
        // Stat drops subfolders, links and files that vanished since the folder was read.
        if (const auto entry = IsPlainName(name) ? Stat(folder, name) : std::nullopt)
            entries.push_back(*entry);
    }
    // The system returns entries in no set order. Names compare byte by byte, so "Z.nw" comes
    // before "a.nw".
    std::sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return entries;
}

std::optional<FileEntry> FileTree::Stat(std::string_view folder, std::string_view name) const {
    const auto real = RealFolder(folder);
    struct stat status;
    if (!real || !IsPlainName(name) || !IsRegular(*real / std::string(name), status))
        return std::nullopt;
    return FileEntry{std::string(name), static_cast<std::uint64_t>(status.st_size),
                      static_cast<std::uint32_t>(status.st_mtime)};
}

std::optional<std::string> FileTree::ReadPiece(std::string_view folder, std::string_view name, std::uint64_t offset,
                                                std::size_t count) const {
    const auto real = RealFolder(folder);
    if (!real || !IsPlainName(name))
        return std::nullopt;
    // RealFolder vouches for the folders only; O_NOFOLLOW makes the open fail when the last step
    // is a link.
    const int fd = ::open((*real / std::string(name)).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status;
    std::optional<std::string> piece;
    // Asked of the open descriptor and not of the path, so the answer holds for the very file that
    // is read, even if the name is given to another one meanwhile.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        std::string bytes(count, '\0');
        const ssize_t read = ::pread(fd, bytes.data(), count, static_cast<off_t>(offset));
        if (read >= 0) {
            // Fewer bytes than asked for may arrive: 4 bytes from offset 8 of a 10-byte file give
            // 2. At or past the end the piece is an empty string, which differs from the empty
            // optional of a failure.
            bytes.resize(static_cast<std::size_t>(read));
            piece = std::move(bytes);
        }
    }
    ::close(fd);
    return piece;
}

FileOutcome FileTree::Write(std::string_view folder, std::string_view name, std::string_view bytes) {
    const auto real = RealFolder(folder);
    if (!real || !IsPlainName(name))
        return FileOutcome::BadName;
    const fs::path target = *real / std::string(name);
    struct stat status;
    // A missing target is fine, but a folder or link under that name is refused; the rename at the
    // end would otherwise replace the link.
    if (LinkStatus(target, status) && !S_ISREG(status.st_mode))
        return FileOutcome::BadName;
    // Placed in the target's own folder, because a rename works only within one file system.
    const fs::path temporary = *real / TemporaryName();
    // O_EXCL makes the open fail if the name is taken, so no other file is overwritten.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return FileOutcome::Failed;
    std::size_t written = 0;
    // One write may take only part of the bytes, so the loop goes on from where the last one
    // stopped.
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count <= 0)
            break;
        written += static_cast<std::size_t>(count);
    }
    // close stands first so that it runs even after a short write; an error it reports counts as a
    // failed write.
    const bool complete = ::close(fd) == 0 && written == bytes.size();
    // The rename is tried only for a complete file. On either failure the temporary file goes and
    // the old target stays as it was.
    if (!complete || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return FileOutcome::Failed;
    }
    return FileOutcome::Done;
}

FileOutcome FileTree::Remove(std::string_view folder, std::string_view name) {
    const auto real = RealFolder(folder);
    if (!real || !IsPlainName(name))
        return FileOutcome::BadName;
    struct stat status;
    const fs::path target = *real / std::string(name);
    // Folders and links are reported as Missing too, so only regular files can be deleted.
    if (!IsRegular(target, status))
        return FileOutcome::Missing;
    return ::unlink(target.c_str()) == 0 ? FileOutcome::Done : FileOutcome::Failed;
}

FileOutcome FileTree::Move(std::string_view folder, std::string_view name, std::string_view destinationFolder) {
    const auto real = RealFolder(folder);
    const auto destination = RealFolder(destinationFolder);
    if (!real || !destination || !IsPlainName(name))
        return FileOutcome::BadName;
    // The file keeps its name. Moving it into the folder it is already in ends as Done, through
    // the equal-path case of RenameFile.
    return RenameFile(*real / std::string(name), *destination / std::string(name));
}

FileOutcome FileTree::Rename(std::string_view folder, std::string_view oldName, std::string_view newName) {
    const auto real = RealFolder(folder);
    if (!real || !IsPlainName(oldName) || !IsPlainName(newName))
        return FileOutcome::BadName;
    return RenameFile(*real / std::string(oldName), *real / std::string(newName));
}

void SeedSampleFiles(const fs::path& root) {
    const auto write = [&](const fs::path& relative, const std::string& content) {
        fs::create_directories((root / relative).parent_path());
        // Opening the stream empties an existing file, so seeding again puts the sample content
        // back.
        std::ofstream(root / relative, std::ios::binary) << content;
    };
    write("levels/onlinestartlocal.quarv", "QLEVEL1\nboard 64 64\nlink worldu-15.nw 0 0 64 1\n");
    write("levels/worldu-15.nw", "QLEVEL1\nboard 64 64\nnpc Shopkeeper 25 25\n");
    write("levels/worldu-16.nw", "QLEVEL1\nboard 64 64\nnpc Ferry 10 45\n");
    write("levels/caves/cave1.nw", "QLEVEL1\nboard 32 32\nchest 10 20 bombs\n");
    write("scripts/readme.txt", "Scripts of the sandbox world.\r\nEdit them and upload them again.\r\n");
    write("logs/server.log", "2026-01-01 12:00:00 sandbox started\n");
    // Big and hard to compress, so that it travels in pieces.
    std::mt19937 random(20260101);
    // The generator starts from a constant, so the banner has the same bytes in each run.
    std::string banner(200000, '\0');
    for (char& byte : banner)
        byte = static_cast<char>(random() & 0xFF);
    write("images/banner.png", banner);
    // Small, so that it comes whole beside the banner's pieces.
    write("images/icon.gif", std::string("GIF89a\x01\0\x01\0\0\0\0;", 13));
    // The lambda makes folders only on the way to a file, so the empty one is made directly.
    fs::create_directories(root / "uploads");
}
