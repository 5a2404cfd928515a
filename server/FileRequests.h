#pragma once

// The file browser's server side: folder rights, file lists, downloads (whole or in
// pieces), uploads, moves, deletes and renames inside the served folder.

#include <cstddef>
#include <string>
#include <string_view>

struct StaffSession;
struct World;

// Content bytes per raw block. Even bytes that do not compress at all stay far below the
// 65,535 bytes a block's length field can carry once deflated.
inline constexpr std::size_t kFilePieceSize = 32000;

class FileRequests final {
public:
    explicit FileRequests(World& world) : m_world(world) {}
    bool Handle(StaffSession& session, int id, std::string_view payload);
    // TO_GAME_UPLOAD_FILE, the only raw message a client sends.
    void HandleRawMessage(StaffSession& session, std::string_view rawMessage);
    // Queues the next pieces of the session's downloads while its output is small.
    void Pump(StaffSession& session);

private:
    void OpenBrowser(StaffSession& session);
    void SendFileList(StaffSession& session, const std::string& folder);
    void Download(StaffSession& session, const std::string& name);
    void Move(StaffSession& session, std::string_view payload);
    void Delete(StaffSession& session, const std::string& name);
    void Rename(StaffSession& session, std::string_view payload);
    // Refuses, with the browser message, names that are not plain or lack the right.
    bool Allowed(StaffSession& session, const std::string& folder, const std::string& name, char right);
    void Message(StaffSession& session, const std::string& text);

    World& m_world;
};
