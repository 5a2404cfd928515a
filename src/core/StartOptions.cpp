/*
 * Turns the command line into overrides for a run and applies some of them to the client's
 * settings. ParseCommandLine does the whole pass: it settles help, version and errors first, then
 * checks each value and converts the list server and login texts to the bytes sent on the wire.
 * Values not given stay unset, so that the caller can tell them from given ones. The address
 * helpers form a pair, one reading HOST:PORT and the other writing it in a form the first accepts.
 */
#include "core/StartOptions.h"

#include "core/ClientSettings.h"
#include "core/WireText.h"
#include "protocol/WireCodec.h"

#include <QCommandLineParser>
#include <QFile>
#include <algorithm>

namespace {

// A password file is one short line; anything longer is not one.
constexpr qint64 kMaxPasswordLine = 4096;

// The limit of five digits keeps toInt from overflowing, and the range check does the rest: 65536
// has five digits but is refused. The number is written anew, so "0080" becomes "80".
std::optional<std::string> ValidPort(const QString& text) {
    // toInt alone would take a sign or spaces; a port is digits only.
    const bool digitsOnly =
        !text.isEmpty() && text.size() <= 5 &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
    const int port = digitsOnly ? text.toInt() : 0;
    if (port < 1 || port > 65535)
        return std::nullopt;
    return std::to_string(port);
}

} // namespace

// An empty file is not an error: it gives an empty password, which still counts as one that was
// set.
std::optional<std::string> ReadPasswordFile(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read the password file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QByteArray line = file.readLine(kMaxPasswordLine);
    // Takes off both characters of a Windows line end, so "secret\r\n" gives "secret". Spaces
    // stay, as they may belong to the password.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line.toStdString();
}

// TrimControl serves only for the test; a nickname with anything left after it is kept untrimmed.
// The account name must already be in the settings, so overrides are applied before this call.
void UseAccountWhenNicknameBlank(ClientSettings& settings) {
    if (TrimControl(settings.Nickname).empty())
        settings.Nickname = settings.AccountName;
}

// "[::1]:80" gives host "::1" and port "80"; "::1" is taken whole as a host without a port. A
// colon with nothing after it is refused and not read as a missing port.
std::optional<HostAndPort> ParseHostAndPort(const QString& text) {
    QString host = text;
    QString port;
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        if (close < 0)
            return std::nullopt;
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(':'))
                return std::nullopt;
            port = rest.mid(1);
            if (port.isEmpty())
                return std::nullopt;
        }
    } else if (text.count(':') == 1) {
        // More than one colon is a bare IPv6 address without a port.
        const qsizetype colon = text.indexOf(':');
        host = text.left(colon);
        port = text.mid(colon + 1);
        if (port.isEmpty())
            return std::nullopt;
    }
    // Catches what the branches let through: "[]:80" and ":80" have an empty host, and a host the
    // wire text cannot carry is refused instead of altered.
    WireTextResult hostBytes = TextToWire(host);
    if (host.isEmpty() || !hostBytes.ok())
        return std::nullopt;
    HostAndPort result{std::move(hostBytes.bytes), std::nullopt};
    if (!port.isEmpty()) {
        result.port = ValidPort(port);
        if (!result.port)
            return std::nullopt;
    }
    return result;
}

// Without a port in listServer the one already in the settings stays, even though the host
// changes.
void UseListServer(ClientSettings& settings, const HostAndPort& listServer) {
    settings.ListServerHost = listServer.host;
    if (listServer.port)
        settings.ListServerPort = *listServer.port;
}

// On Error the options may be partly filled, so the outcome has to be looked at before them. An
// unknown option is reported even beside --help; help and version in turn win over bad values,
// which are checked only later.
ParsedCommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Remote administration of Quarv game servers.");
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption({"v", "version"}, "Displays the program's name and version.");
    const QCommandLineOption homeOption("home", "Keep the options and stored credentials in DIR.", "DIR");
    const QCommandLineOption listServerOption("list-server", "The list server, HOST or HOST:PORT.",
                                              "HOST[:PORT]");
    const QCommandLineOption nicknameOption("nickname", "The nickname to log in with.", "NAME");
    const QCommandLineOption accountOption("account", "The account name to log in with.", "NAME");
    const QCommandLineOption passwordFileOption("password-file",
                                                "Take the password from the first line of FILE.", "FILE");
    const QCommandLineOption connectOption(
        "connect",
        "Confirm the login dialog and connect to SERVER once the server list has arrived; again for each "
        "further server, each in a session of its own.",
        "SERVER");
    parser.addOptions(
        {versionOption, homeOption, listServerOption, nicknameOption, accountOption, passwordFileOption, connectOption});

    ParsedCommandLine parsed;
    const auto fail = [&parsed](const QString& message) {
        parsed.outcome = StartOutcome::Error;
        parsed.message = message;
        return parsed;
    };
    // parse() only reports, where QCommandLineParser's process() would print and end the program
    // itself. That is why help and version are handled by hand below.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // addHelpOption also defines --help-all, which helpOption does not cover, so it is asked for
    // by name.
    if (parser.isSet(helpOption) || parser.isSet("help-all")) {
        parsed.outcome = StartOutcome::Help;
        parsed.message = parser.helpText();
        return parsed;
    }
    if (parser.isSet(versionOption)) {
        parsed.outcome = StartOutcome::Version;
        parsed.message = QStringLiteral("admora " ADMORA_VERSION "\n");
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()));

    StartOptions& options = parsed.options;
    options.home = parser.value(homeOption);
    if (parser.isSet(listServerOption)) {
        options.listServer = ParseHostAndPort(parser.value(listServerOption));
        if (!options.listServer)
            return fail(QStringLiteral("Not a list server address: %1").arg(parser.value(listServerOption)));
    }
    // As the login dialog takes them: the first line, untrimmed.
    for (const auto& [option, field] : {std::pair{&nicknameOption, &options.login.nickname},
                                        std::pair{&accountOption, &options.login.accountName}}) {
        // The field stays without a value, which is different from an empty text.
        if (!parser.isSet(*option))
            continue;
        WireTextResult value = SingleLineToWire(parser.value(*option), Trim::No);
        if (!value.ok())
            return fail(UnsendableTextMessage(value.unsendable));
        *field = std::move(value.bytes);
    }
    if (parser.isSet(passwordFileOption)) {
        QString error;
        options.login.password = ReadPasswordFile(parser.value(passwordFileOption), error);
        if (!options.login.password)
            return fail(error);
    }
    // One entry for each --connect, in the order given.
    options.connectServers = parser.values(connectOption);
    return parsed;
}

// A host with a colon can only be IPv6, and without brackets its last group would run into the
// port: "::1" and "80" give "[::1]:80".
std::string ListServerAddress(const ClientSettings& settings) {
    const bool ipv6 = settings.ListServerHost.find(':') != std::string::npos;
    return (ipv6 ? "[" + settings.ListServerHost + "]" : settings.ListServerHost) + ":" + settings.ListServerPort;
}
