/*
 * Turns the shell's arguments into one checked request, or into a help text, a version line or a
 * usage error, without touching a server. Parsing runs in two passes: a first parser takes the
 * options in front of the command and leaves the rest alone, the command's name is looked up in a
 * table, and a second parser that knows just that command's options reads what follows. Texts and
 * names bound for the wire go through one check that yields either wire bytes or a refusal. The
 * result starts out as a run and is filled step by step; the first refusal marks it a usage error
 * and returns it.
 */
#include "app/cli/CliCommandLine.h"

#include "app/cli/CliTr.h"
#include "core/ChatLineRules.h"
#include "core/WireText.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <array>
#include <utility>

namespace {

// The argument counts are inclusive and leave out the command's own options: get-file with 1 and 2
// takes a remote path alone or with a local file. The synopsis serves twice, as the help's line
// and as the usage message when the count is wrong.
struct CommandShape {
    const char* name;
    CliCommand command;
    int minArguments;
    int maxArguments;
    const char* synopsis;
};

constexpr std::array kCommands = {
    CommandShape{"players", CliCommand::Players, 0, 0, "players [--json | --csv] [--wait SECONDS]"},
    CommandShape{"toall", CliCommand::Toall, 1, 1, "toall TEXT"},
    CommandShape{"pm", CliCommand::PrivateMessage, 2, 2, "pm NICKNAME|ACCOUNT TEXT"},
    CommandShape{"admin-message", CliCommand::AdminMessage, 1, 1, "admin-message [--to NICKNAME] TEXT"},
    CommandShape{"disconnect", CliCommand::Disconnect, 1, 1, "disconnect NICKNAME|ID"},
    CommandShape{"get-file", CliCommand::GetFile, 1, 2, "get-file REMOTE_PATH [LOCAL_FILE]"},
    CommandShape{"put-file", CliCommand::PutFile, 2, 2, "put-file LOCAL_FILE REMOTE_FOLDER"},
    CommandShape{"get-script", CliCommand::GetScript, 1, 2, "get-script NPC [FILE]"},
    CommandShape{"put-script", CliCommand::PutScript, 2, 2, "put-script NPC FILE"},
    CommandShape{"watch", CliCommand::Watch, 0, 0, "watch [--json]"},
    CommandShape{"journal", CliCommand::Journal, 0, 0,
                 "journal [--json | --csv] [--server NAME] [--target NAME] [--kind KIND] [--since DATE]"},
};

// --since: a day (from its start) or a moment, in local time unless it names its zone.
std::optional<std::int64_t> SinceMilliseconds(const QString& text) {
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (day.isValid())
        return day.startOfDay().toMSecsSinceEpoch();
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    if (moment.isValid())
        return moment.toMSecsSinceEpoch();
    // An empty result means the text could not be read as a date; the journal branch turns it into
    // a usage error.
    return std::nullopt;
}

// The longest quiet wait a players list may ask for: a day.
constexpr int kMaxWaitSeconds = 86400;

QString HelpText(const QCommandLineParser& parser) {
    QString text = Cli::tr("Usage: admora-cli [OPTIONS] --server NAME COMMAND [ARGUMENTS]\n"
                           "Remote administration of a Quarv game server from a shell.\n\n");
    // QCommandLineParser's own text begins with its usage line; ours replaces it.
    const QString options = parser.helpText();
    // The parser's text is cut at its options heading. If the heading is not found, indexOf gives
    // -1 and the whole text is kept, so the options are shown in either case.
    const qsizetype optionsStart = options.indexOf(QStringLiteral("Options:"));
    text += optionsStart >= 0 ? options.mid(optionsStart) : options;
    text += Cli::tr("\nCommands:\n");
    for (const CommandShape& shape : kCommands)
        text += QStringLiteral("  ") + QString::fromLatin1(shape.synopsis) + u'\n';
    text += Cli::tr("\nExit status: 0 done, 1 refused or not sent, 2 usage error, 3 no connection or no login.\n");
    return text;
}

// Why a text cannot go out exactly as given, or nothing when it can.
enum class LineCheck { Trimmed, AsGiven };

// Exactly one side counts: a refusal that is not empty means the bytes must not be used, an empty
// one means they are ready to send.
struct CheckedText {
    std::string bytes;
    QString refusal;
};

CheckedText OneLine(const QString& what, const QString& text, LineCheck check) {
    // A line break would end the message on the wire and start another; the windows send
    // the first line of a field, but a script must learn that its text was not sent whole.
    for (const QChar c : text) {
        // The whole text is searched before any trimming, so even a single line feed at its end is
        // refused in both modes. The Unicode line and paragraph separators count as breaks too.
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return {{}, Cli::tr("The %1 holds a line break; it must be one line. Nothing was sent.").arg(what)};
    }
    WireTextResult wire = TextToWire(check == LineCheck::Trimmed ? FirstLine(text) : text);
    if (!wire.ok())
        return {{}, UnsendableTextMessage(wire.unsendable)};
    // Emptiness is judged on the converted bytes, after a trim if one was asked for, so a text
    // that leaves nothing to send is refused too.
    if (wire.bytes.empty())
        return {{}, Cli::tr("The %1 is empty. Nothing was sent.").arg(what)};
    return {std::move(wire.bytes), {}};
}

} // namespace

ParsedCliLine ParseCliCommandLine(const QStringList& arguments) {
    ParsedCliLine parsed;
    // Marks the shared result and returns a copy of it, so a check can refuse in one return
    // statement. What was filled in before stays in the request, which is why callers must look at
    // the outcome first.
    const auto fail = [&parsed](const QString& message) {
        parsed.outcome = CliOutcome::UsageError;
        parsed.message = message;
        return parsed;
    };

    QCommandLineParser parser;
    // Everything after the command is the command's: its options and its texts.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption({"v", "version"}, Cli::tr("Displays the program's name and version."));
    const QCommandLineOption homeOption("home", Cli::tr("The program folder the client keeps its files in."),
                                        "DIR");
    const QCommandLineOption listServerOption("list-server", Cli::tr("The list server, HOST or HOST:PORT."),
                                              "HOST[:PORT]");
    const QCommandLineOption accountOption("account", Cli::tr("The account name to log in with."), "NAME");
    const QCommandLineOption passwordFileOption(
        "password-file", Cli::tr("Take the password from the first line of FILE."), "FILE");
    const QCommandLineOption nicknameOption("nickname", Cli::tr("The nickname to log in with."), "NAME");
    const QCommandLineOption serverOption("server", Cli::tr("The game server, as the server list names it."),
                                          "NAME");
    parser.addOptions({versionOption, homeOption, listServerOption, accountOption, passwordFileOption,
                       nicknameOption, serverOption});

    // parse() hands an error back, where process() would print it and leave the program. It also
    // does not act on the help options, so they are checked by hand below.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Help and version come before the checks for a command and a server, so that they work alone.
    // The help-all name is there because addHelpOption registers it along with help.
    if (parser.isSet(helpOption) || parser.isSet("help-all")) {
        parsed.outcome = CliOutcome::Help;
        parsed.message = HelpText(parser);
        return parsed;
    }
    if (parser.isSet(versionOption)) {
        parsed.outcome = CliOutcome::Version;
        parsed.message = QStringLiteral("admora-cli " ADMORA_VERSION "\n");
        return parsed;
    }

    CliRequest& request = parsed.request;
    request.home = parser.value(homeOption);
    if (parser.isSet(listServerOption)) {
        request.listServer = ParseHostAndPort(parser.value(listServerOption));
        if (!request.listServer)
            return fail(Cli::tr("Not a list server address: %1").arg(parser.value(listServerOption)));
    }
    // The tuples hold pointers so that the loop writes straight into the request. An option that
    // was not given leaves its field without a value, which differs from one given as an empty
    // text: that is refused.
    for (const auto& [option, field, what] :
         {std::tuple{&accountOption, &request.accountName, Cli::tr("account name")},
          std::tuple{&nicknameOption, &request.nickname, Cli::tr("nickname")}}) {
        if (!parser.isSet(*option))
            continue;
        // As the login dialog takes them: untrimmed.
        CheckedText value = OneLine(what, parser.value(*option), LineCheck::AsGiven);
        if (!value.refusal.isEmpty())
            return fail(value.refusal);
        *field = std::move(value.bytes);
    }
    request.passwordFile = parser.value(passwordFileOption);
    // value() is empty both for an option left out and for one given as an empty text, so isSet
    // has to tell them apart. Without this check, --password-file "" would look like no option at
    // all.
    if (parser.isSet(passwordFileOption) && request.passwordFile.isEmpty())
        return fail(Cli::tr("--password-file needs a file name."));

    // The first entry is the command. Because of the parsing mode set above, the rest still holds
    // the command's own options unread, such as --json after players.
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return fail(Cli::tr("No command given."));
    const QString commandName = positional.first();
    const CommandShape* shape = nullptr;
    // The names in the table differ, so at most one entry matches and the loop needs no early
    // exit. The pointer stays valid because the table is constant.
    for (const CommandShape& candidate : kCommands)
        if (commandName == QLatin1String(candidate.name))
            shape = &candidate;
    if (shape == nullptr)
        return fail(Cli::tr("Unknown command: %1").arg(commandName));
    request.command = shape->command;

    if (!parser.isSet(serverOption) && request.command != CliCommand::Journal)
        return fail(Cli::tr("No game server given: --server NAME names it as the server list does."));
    if (parser.isSet(serverOption)) {
        CheckedText server = OneLine(Cli::tr("server name"), parser.value(serverOption), LineCheck::AsGiven);
        if (!server.refusal.isEmpty())
            return fail(server.refusal);
        request.server = std::move(server.bytes);
    }

    // This parser keeps the default mode, so options may stand before or after the command's
    // texts. A text that begins with a dash would be read as an option; a bare -- in front of it
    // prevents that, as in toall -- -hello.
    QCommandLineParser commandParser;
    const QCommandLineOption jsonOption("json", Cli::tr("One JSON value."));
    const QCommandLineOption csvOption("csv", Cli::tr("A header row and one row each."));
    const QCommandLineOption waitOption("wait", Cli::tr("Seconds without an arrival before the list is done."),
                                        "SECONDS");
    const QCommandLineOption toOption("to", Cli::tr("The player's nickname."), "NICKNAME");
    const QCommandLineOption journalServerOption("server", Cli::tr("Rows of this game or list server."), "NAME");
    const QCommandLineOption targetOption("target", Cli::tr("Rows whose target holds NAME."), "NAME");
    const QCommandLineOption kindOption("kind", Cli::tr("Rows of this kind."), "KIND");
    const QCommandLineOption sinceOption("since", Cli::tr("Rows from this day or moment on."), "DATE");
    // Only the options of the chosen command are registered, so a foreign one, such as watch
    // --csv, fails in the parse below as unknown.
    switch (request.command) {
    case CliCommand::Players:
        commandParser.addOptions({jsonOption, csvOption, waitOption});
        break;
    case CliCommand::Watch:
        commandParser.addOption(jsonOption);
        break;
    case CliCommand::AdminMessage:
        commandParser.addOption(toOption);
        break;
    case CliCommand::Journal:
        commandParser.addOptions({jsonOption, csvOption, journalServerOption, targetOption, kindOption, sinceOption});
        break;
    default:
        break;
    }
    // The parser skips its first entry as the program's name, so the command's place is taken by a
    // name and not removed. From pm, Bob, hi it gets "admora-cli pm", Bob, hi and leaves Bob and
    // hi as values.
    QStringList commandArguments = positional;
    commandArguments.first() = QStringLiteral("admora-cli ") + commandName;
    if (!commandParser.parse(commandArguments))
        return fail(commandName + QStringLiteral(": ") + commandParser.errorText());
    const QStringList values = commandParser.positionalArguments();
    // Only the options this command knows can have been given.
    const QStringList given = commandParser.optionNames();
    // Asking the parser itself about an option it was not told of makes Qt print a warning, so the
    // names found are searched instead. Comparing the first name is enough because each option
    // here has just one.
    const auto isSet = [&given](const QCommandLineOption& option) { return given.contains(option.names().first()); };
    if (values.size() < shape->minArguments || values.size() > shape->maxArguments)
        return fail(Cli::tr("Usage: admora-cli --server NAME %1").arg(QString::fromLatin1(shape->synopsis)));

    if (isSet(jsonOption) && isSet(csvOption))
        return fail(Cli::tr("--json and --csv exclude each other."));
    if (isSet(jsonOption))
        request.format = OutputFormat::Json;
    else if (isSet(csvOption))
        request.format = OutputFormat::Csv;
    if (isSet(waitOption)) {
        bool number = false;
        // toInt clears the flag for text, fractions and numbers too large for an int. The upper
        // limit also keeps the multiplication below in range: 86400 seconds are 86,400,000
        // milliseconds, well under the largest int.
        const int seconds = commandParser.value(waitOption).toInt(&number);
        if (!number || seconds < 0 || seconds > kMaxWaitSeconds)
            return fail(Cli::tr("--wait takes a number of seconds from 0 to %1.").arg(kMaxWaitSeconds));
        request.quietMilliseconds = seconds * 1000;
    }

    // Names are typed into single-line fields in the windows, and trimmed there.
    const auto name = [&](const QString& what, const QString& value, std::string& field) {
        CheckedText checked = OneLine(what, value, LineCheck::Trimmed);
        if (!checked.refusal.isEmpty()) {
            // The returned copy is dropped here on purpose: the shared result is already marked,
            // so a caller that sees false just returns it.
            fail(checked.refusal);
            return false;
        }
        field = std::move(checked.bytes);
        return true;
    };
    // The count check above makes the direct indexes valid: values[1] is used only by commands
    // whose minimum is two. Where the second value is optional, value(1) gives an empty text
    // instead.
    switch (request.command) {
    case CliCommand::Players:
    case CliCommand::Watch:
        break;
    case CliCommand::Journal: {
        // A --server after the command wins over one before it: with --server A journal --server B
        // the filter is B. With neither, the server text is empty.
        JournalFilter& filter = request.journalFilter;
        // The journal keeps its texts as the client shows them, not as wire bytes.
        filter.server = isSet(journalServerOption) ? commandParser.value(journalServerOption)
                                                   : TextFromWire(request.server);
        filter.target = isSet(targetOption) ? commandParser.value(targetOption) : QString();
        if (isSet(kindOption)) {
            const std::optional<JournalKind> kind = JournalKindFromKey(commandParser.value(kindOption));
            if (!kind) {
                // The refusal lists the known keys from the same source the lookup uses, so the
                // message needs no change when a kind is added.
                QStringList keys;
                for (const JournalKind known : AllJournalKinds())
                    keys.append(JournalKindKey(known));
                return fail(Cli::tr("Unknown kind: %1. The kinds: %2.")
                                .arg(commandParser.value(kindOption), keys.join(QStringLiteral(", "))));
            }
            filter.kinds = {*kind};
        }
        if (isSet(sinceOption)) {
            filter.fromUtcMilliseconds = SinceMilliseconds(commandParser.value(sinceOption));
            if (!filter.fromUtcMilliseconds)
                return fail(Cli::tr("--since takes a day (2027-01-31) or a moment (2027-01-31T20:00)."));
        }
        break;
    }
    case CliCommand::Toall: {
        // The toall line is trimmed as the window trims it, and its limit refuses instead of cutting.
        CheckedText text = OneLine(Cli::tr("toall line"), values[0], LineCheck::Trimmed);
        // The limit counts wire bytes, not characters, and a line of exactly that length passes.
        // An earlier refusal is kept, and both kinds leave through the one return below.
        if (text.refusal.isEmpty() && text.bytes.size() > kToallTextLimit)
            text.refusal = Cli::tr("The toall line is %1 bytes long; the limit is %2. Nothing was sent.")
                               .arg(text.bytes.size())
                               .arg(kToallTextLimit);
        if (!text.refusal.isEmpty())
            return fail(text.refusal);
        request.text = std::move(text.bytes);
        break;
    }
    case CliCommand::PrivateMessage: {
        if (!name(Cli::tr("recipient"), values[0], request.target))
            return parsed;
        CheckedText text = OneLine(Cli::tr("message"), values[1], LineCheck::AsGiven);
        if (!text.refusal.isEmpty())
            return fail(text.refusal);
        request.text = std::move(text.bytes);
        break;
    }
    case CliCommand::AdminMessage: {
        // Without --to the target stays empty, which means everyone. An empty --to is refused by
        // the name check, so a script whose variable is unset cannot turn a message for one player
        // into one for all.
        if (isSet(toOption) && !name(Cli::tr("nickname"), commandParser.value(toOption), request.target))
            return parsed;
        // As typed: an admin message keeps its edge blanks.
        CheckedText text = OneLine(Cli::tr("message"), values[0], LineCheck::AsGiven);
        if (!text.refusal.isEmpty())
            return fail(text.refusal);
        request.text = std::move(text.bytes);
        break;
    }
    case CliCommand::Disconnect:
        if (!name(Cli::tr("player"), values[0], request.target))
            return parsed;
        break;
    case CliCommand::GetFile:
        if (!name(Cli::tr("remote path"), values[0], request.remotePath))
            return parsed;
        request.localFile = values.value(1);
        break;
    case CliCommand::PutFile:
        // A local path never goes on the wire as given, so it is stored without the one-line check
        // and not opened here; an unreadable file shows up when the command runs.
        request.localFile = values[0];
        if (!name(Cli::tr("remote folder"), values[1], request.remotePath))
            return parsed;
        break;
    case CliCommand::GetScript:
    case CliCommand::PutScript:
        if (!name(Cli::tr("NPC name"), values[0], request.target))
            return parsed;
        // For get-script the file may be missing, and the empty path then means standard output.
        // For put-script the minimum of two arguments makes sure a value was given.
        request.localFile = values.value(1);
        break;
    }
    return parsed;
}
