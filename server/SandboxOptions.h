#pragma once

// The command line of quarv-sandbox.

#include <optional>
#include <string>
#include <vector>

struct SandboxOptions {
    int listPort = 14922;
    int gamePort = 14804;
    int npcPort = 14805;
    std::string dataDir = "sandbox-data";
    // Empty: the served folder is "files" inside the data folder, seeded on first start.
    std::string filesDir;
    // Empty: the first start makes up a password for "super" and prints it once.
    std::string staffPassword;
    int bots = 4;
    int botIntervalMilliseconds = 3000;
    // Game servers, each with its NPC server and a world of its own.
    int worlds = 1;
    bool showHelp = false;
};

struct ParsedOptions {
    std::optional<SandboxOptions> options;
    std::string error;
};

ParsedOptions ParseSandboxOptions(const std::vector<std::string>& arguments);
std::string SandboxHelpText();
