#pragma once

// The folder the game server serves. Every name a client sends is checked here before it
// touches the disk: folders are runs of plain segments ending in "/", file names are one
// plain segment, and no step of the way may be a symbolic link, so nothing a client
// names can lead outside the served folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FileEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t modified = 0;
};

enum class FileOutcome { Done, Missing, BadName, Exists, Failed };

class FileTree final {
public:
    // Throws std::filesystem::filesystem_error when the folder cannot be made or found.
    explicit FileTree(const std::filesystem::path& root);

    static bool IsPlainName(std::string_view name);
    static bool IsPlainFolder(std::string_view folder);

    // Regular files only, sorted by name; nothing for a folder that is missing or not plain.
    std::vector<FileEntry> List(std::string_view folder) const;
    std::optional<FileEntry> Stat(std::string_view folder, std::string_view name) const;
    // Reads count bytes from offset; nothing when the file is not a plain regular file.
    std::optional<std::string> ReadPiece(std::string_view folder, std::string_view name, std::uint64_t offset,
                                         std::size_t count) const;
    // Written to a temporary file and renamed over the old one, so a reader never sees half a file.
    FileOutcome Write(std::string_view folder, std::string_view name, std::string_view bytes);
    FileOutcome Remove(std::string_view folder, std::string_view name);
    FileOutcome Move(std::string_view folder, std::string_view name, std::string_view destinationFolder);
    FileOutcome Rename(std::string_view folder, std::string_view oldName, std::string_view newName);

private:
    // The folder inside the root, when every segment exists as a real folder.
    std::optional<std::filesystem::path> RealFolder(std::string_view folder) const;

    std::filesystem::path m_root;
};

// The sample tree a fresh sandbox serves.
void SeedSampleFiles(const std::filesystem::path& root);
