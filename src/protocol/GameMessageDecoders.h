#pragma once

// Decoders of the game server's messages: each takes the payload (the line without
// its identifier byte and line feed) and gives its record, or nothing when the
// payload is shorter than the message allows. They never throw and never read
// past the payload; lists and records that end early are taken as far as they go.

#include "protocol/GameMessages.h"

#include <optional>
#include <string_view>

std::optional<FromGame::PlayerAttributes> DecodePlayerAttributes(std::string_view payload);
std::optional<FromGame::ToallMessage> DecodeToallMessage(std::string_view payload);
std::optional<FromGame::DisconnectMessage> DecodeDisconnectMessage(std::string_view payload);
std::optional<FromGame::DownloadFailed> DecodeDownloadFailed(std::string_view payload);
std::optional<FromGame::AdminMessage> DecodeAdminMessage(std::string_view payload);
std::optional<FromGame::PrivateMessage> DecodePrivateMessage(std::string_view payload);
std::optional<FromGame::AddPlayer> DecodeAddPlayer(std::string_view payload);
std::optional<FromGame::RemovePlayer> DecodeRemovePlayer(std::string_view payload);
std::optional<FromGame::SetPlayerAccount> DecodeSetPlayerAccount(std::string_view payload);
std::optional<FromGame::ServerFlags> DecodeServerFlags(std::string_view payload);
std::optional<FromGame::Rights> DecodeRights(std::string_view payload);
std::optional<FromGame::Comments> DecodeComments(std::string_view payload);
std::optional<FromGame::Ban> DecodeBan(std::string_view payload);
std::optional<FromGame::FolderRights> DecodeFolderRights(std::string_view payload);
std::optional<FromGame::FileList> DecodeFileList(std::string_view payload);
std::optional<FromGame::FileBrowserMessage> DecodeFileBrowserMessage(std::string_view payload);
std::optional<FromGame::LargeFileStart> DecodeLargeFileStart(std::string_view payload);
std::optional<FromGame::LargeFileEnd> DecodeLargeFileEnd(std::string_view payload);
std::optional<FromGame::AccountList> DecodeAccountList(std::string_view payload);
std::optional<AccountAttributes> DecodeAccountAttributes(std::string_view payload);
std::optional<AccountRecord> DecodeAccount(std::string_view payload);
std::optional<FromGame::LogLine> DecodeLogLine(std::string_view payload);
std::optional<FromGame::ServerOptions> DecodeServerOptions(std::string_view payload);
std::optional<FromGame::FolderConfig> DecodeFolderConfig(std::string_view payload);
std::optional<FromGame::PlayerLocation> DecodePlayerLocation(std::string_view payload);
std::optional<FromGame::StatusList> DecodeStatusList(std::string_view payload);

// The decoder of the identifier's row; nothing for identifiers without one (57
// among them) and for payloads that their row does not accept.
std::optional<FromGame::Message> DecodeGameMessage(int id, std::string_view payload);
