#pragma once

// A game server's name as the name of its folder of histories or downloads: the same
// escape as an account's history file, so no name can leave the folder or meet another's.

#include <QString>
#include <string_view>

// An empty name gives "%", which no escaped name can be.
QString ServerFolderName(std::string_view serverName);
