/*
 * Turns the command line into a SandboxOptions, or into one error text at the first argument that
 * does not fit. A table maps each option name to a setter that checks the value and stores it; the
 * parser walks the arguments, calls the setters and puts the option name in front of whatever
 * problem they report. Defaults come from the struct itself, so an option that is not given keeps
 * its initial value.
 */
#include "SandboxOptions.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <map>

namespace {

// Takes the text only as a whole: "80x" fails because parsing stops before the end, and empty
// text, a leading plus or blank, and numbers too big for an int fail as well. On failure value
// keeps what it had.
bool ReadNumber(const std::string& text, int low, int high, int& value) {
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

// Empty when the value was taken, else what is wrong with it.
using ValueSetter = std::function<std::string(SandboxOptions&, const std::string&)>;

// Makes a setter for one int field. The member pointer and both limits are captured by value,
// because the setter stays in the table long after this call has returned. The limits are
// inclusive and also appear in the error text.
ValueSetter Number(int SandboxOptions::*field, int low, int high) {
    return [=](SandboxOptions& options, const std::string& text) {
        return ReadNumber(text, low, high, options.*field)
                   ? std::string()
                   : "needs a number from " + std::to_string(low) + " to " + std::to_string(high);
    };
}

// The counterpart for string fields. Empty text is refused because an empty filesDir or
// staffPassword already means that the option was not given.
ValueSetter Text(std::string SandboxOptions::*field) {
    return [=](SandboxOptions& options, const std::string& text) {
        if (text.empty())
            return std::string("needs a value");
        options.*field = text;
        return std::string();
    };
}

// The password is read from a file so that it never shows in the process list.
std::string ReadStaffPasswordFile(SandboxOptions& options, const std::string& path) {
    // Opened as binary, so line ends arrive unchanged and a carriage return has to be removed
    // below.
    std::ifstream file(path, std::ios::binary);
    std::string password;
    // getline also fails on a file with no bytes at all, which is therefore reported as
    // unreadable; an empty first line gets the other message. A last line without a line end is
    // still read.
    if (!file || !std::getline(file, password))
        return "cannot read " + path;
    // Without this, a file with CRLF line ends would give a password with an invisible last
    // character. Blanks are kept, as they may belong to the password.
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty())
        return "finds no password on the first line of " + path;
    options.staffPassword = std::move(password);
    return {};
}

// The options that take a value; --help takes none and is handled by the parser. Both password
// options write the same field, so the later one on the command line wins. The table is built at
// the first call and shared from then on.
const std::map<std::string, ValueSetter>& ValueOptions() {
    static const std::map<std::string, ValueSetter> options = {
        {"--list-port", Number(&SandboxOptions::listPort, 0, 65535)},
        {"--game-port", Number(&SandboxOptions::gamePort, 0, 65535)},
        {"--npc-port", Number(&SandboxOptions::npcPort, 0, 65535)},
        {"--data", Text(&SandboxOptions::dataDir)},
        {"--files", Text(&SandboxOptions::filesDir)},
        {"--staff-password", Text(&SandboxOptions::staffPassword)},
        {"--staff-password-file", ReadStaffPasswordFile},
        {"--bots", Number(&SandboxOptions::bots, 0, 1000)},
        {"--bot-interval", Number(&SandboxOptions::botIntervalMilliseconds, 10, 3600000)},
        {"--worlds", Number(&SandboxOptions::worlds, 1, 3)},
    };
    return options;
}

}  // namespace

// Reads from left to right, so a repeated option keeps its last value. The result holds either
// options or an error text: "--bots 5000" gives no options and "--bots needs a number from 0 to
// 1000".
ParsedOptions ParseSandboxOptions(const std::vector<std::string>& arguments) {
    SandboxOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            // Parsing goes on after --help, so a mistake further along is still reported as an
            // error and not hidden by the help.
            options.showHelp = true;
            continue;
        }
        const auto option = ValueOptions().find(name);
        if (option == ValueOptions().end())
            return {std::nullopt, "unknown option " + name};
        // Tested before the index moves on, since the setter call below reads the next argument
        // without a check of its own.
        if (i + 1 >= arguments.size())
            return {std::nullopt, name + " needs a value"};
        // The increment consumes the value, so the loop goes on with the argument after it.
        if (const std::string problem = option->second(options, arguments[++i]); !problem.empty())
            return {std::nullopt, name + " " + problem};
    }
    return {options, {}};
}

// Defaults and ranges are written out here by hand. They have to be kept in step with the initial
// values in SandboxOptions and the limits in ValueOptions, as nothing derives one from the other.
std::string SandboxHelpText() {
    return "Usage: quarv-sandbox [options]\n"
           "Plays list server, game server and NPC server for Admora on 127.0.0.1 only.\n"
           "Once all listen it prints one line: listening list=P game=P npc=P, and for\n"
           "each further world game2=P npc2=P and so on.\n"
           "\n"
           "  --list-port P        list server port (default 14922; 0 picks a free port)\n"
           "  --game-port P        game server port (default 14804; 0 picks a free port)\n"
           "  --npc-port P         NPC server port (default 14805; 0 picks a free port)\n"
           "  --data DIR           folder of the world database; seeded on first start\n"
           "                       (default ./sandbox-data)\n"
           "  --files DIR          folder served by the file browser (default DIR/files of\n"
           "                       the data folder, seeded with a sample tree)\n"
           "  --staff-password-file FILE\n"
           "                       the first line of FILE is the password of the staff\n"
           "                       account \"super\"; without it (or --staff-password) the\n"
           "                       first start makes one up, prints it once on standard\n"
           "                       error and writes it to staff-password.txt (owner only)\n"
           "                       in the data folder\n"
           "  --staff-password PW  the same, for use by hand: the password is visible to\n"
           "                       other users of this machine in the process list\n"
           "  --bots N             simulated players (default 4)\n"
           "  --bot-interval MS    each bot acts about every MS milliseconds (default 3000)\n"
           "  --worlds N           game servers, each with its NPC server, players, bots\n"
           "                       and world file of its own (1 to 3, default 1): the list\n"
           "                       names \"Quarv Sandbox\", \"Quarv Classic\" and \"Quarv\n"
           "                       Underground\", the k-th leading to world k, or to the\n"
           "                       first when there are fewer. World k (k > 1) keeps its\n"
           "                       files in the folder worldK of the data folder and, with\n"
           "                       fixed ports, listens on the game and NPC ports + 2(k-1);\n"
           "                       the staff account \"super\" has the same password in\n"
           "                       every world\n"
           "  --help, -h           this text\n"
           "\n"
           "Signals: SIGUSR1 drops every game and NPC connection at once, without a\n"
           "disconnect text, as a broken network would (to try the client's reconnect:\n"
           "kill -USR1 PID); SIGTERM and SIGINT stop the server.\n"
           "\n"
           "Control: the named pipe \"control\" in the data folder takes one command a\n"
           "line: \"drop N\" drops the game and NPC connections of world N alone, \"kick N\"\n"
           "tells the staff of world N they were kicked and closes their connections;\n"
           "without N, every world (echo 'drop 2' > DIR/control).\n";
}
