#include "app/cli/CliCommandLine.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

struct LineCase {
    const char* name;
    QStringList arguments;
    CliOutcome outcome;
    // For a usage error: a part of the reason.
    QString reason;
    std::function<void(const CliRequest&)> check;
};

QStringList Line(std::initializer_list<QString> arguments) {
    QStringList line{QStringLiteral("admora-cli")};
    line.append(QStringList(arguments));
    return line;
}

QStringList OnServer(std::initializer_list<QString> command) {
    QStringList line = Line({"--server", "P Alpha"});
    line.append(QStringList(command));
    return line;
}

TEST(CliCommandLine, EachLineGivesItsRequestOrItsReason) {
    const QString longest(200, u'x');
    const std::vector<LineCase> cases = {
        {"every global option and a private message",
         Line({"--home", "/tmp/h", "--list-server", "lists.example:15000", "--account", "Boss", "--password-file",
               "/tmp/pw", "--nickname", "Keeper", "--server", "U Beta", "pm", " Someone ", "hello there"}),
         CliOutcome::Run, {}, [](const CliRequest& r) {
             EXPECT_EQ(r.home, "/tmp/h");
             ASSERT_TRUE(r.listServer);
             EXPECT_EQ(r.listServer->host, "lists.example");
             EXPECT_EQ(r.listServer->port, "15000");
             EXPECT_EQ(r.accountName, "Boss");
             EXPECT_EQ(r.nickname, "Keeper");
             EXPECT_EQ(r.passwordFile, "/tmp/pw");
             EXPECT_EQ(r.server, "U Beta");
             EXPECT_EQ(r.command, CliCommand::PrivateMessage);
             EXPECT_EQ(r.target, "Someone");
             EXPECT_EQ(r.text, "hello there");
         }},
        {"a Windows-1252 character becomes its byte", OnServer({"pm", "Someone", "5 \u20AC"}), CliOutcome::Run, {},
         [](const CliRequest& r) { EXPECT_EQ(r.text, "5 \x80"); }},
        {"help", Line({"--help"}), CliOutcome::Help, {}, {}},
        {"version", Line({"--version"}), CliOutcome::Version, {}, {}},
        {"no command", Line({"--server", "Alpha"}), CliOutcome::UsageError, "No command", {}},
        {"an unknown command", OnServer({"kick", "Someone"}), CliOutcome::UsageError, "Unknown command: kick", {}},
        {"no server", Line({"players"}), CliOutcome::UsageError, "--server", {}},
        {"an unknown global option", Line({"--colour", "players"}), CliOutcome::UsageError, "colour", {}},
        {"a bad list server", Line({"--list-server", "host:0", "--server", "A", "players"}), CliOutcome::UsageError,
         "list server", {}},
        {"an empty password file name", Line({"--password-file", "", "--server", "A", "players"}),
         CliOutcome::UsageError, "--password-file", {}},
        {"global options after the command are the command's", OnServer({"toall", "--account", "x"}),
         CliOutcome::UsageError, "account", {}},
        {"a text beginning with a dash after --", OnServer({"toall", "--", "-- now --"}), CliOutcome::Run, {},
         [](const CliRequest& r) { EXPECT_EQ(r.text, "-- now --"); }},
        {"players as aligned columns by default", OnServer({"players"}), CliOutcome::Run, {},
         [](const CliRequest& r) {
             EXPECT_EQ(r.format, OutputFormat::Columns);
             EXPECT_EQ(r.quietMilliseconds, 1000);
         }},
        {"players as JSON after a wait", OnServer({"players", "--json", "--wait", "3"}), CliOutcome::Run, {},
         [](const CliRequest& r) {
             EXPECT_EQ(r.format, OutputFormat::Json);
             EXPECT_EQ(r.quietMilliseconds, 3000);
         }},
        {"players as CSV", OnServer({"players", "--csv"}), CliOutcome::Run, {},
         [](const CliRequest& r) { EXPECT_EQ(r.format, OutputFormat::Csv); }},
        {"JSON and CSV at once", OnServer({"players", "--json", "--csv"}), CliOutcome::UsageError, "--json", {}},
        {"a negative wait", OnServer({"players", "--wait", "-1"}), CliOutcome::UsageError, "--wait", {}},
        {"a wait that is no number", OnServer({"players", "--wait", "soon"}), CliOutcome::UsageError, "--wait", {}},
        {"CSV is no option of the watch", OnServer({"watch", "--csv"}), CliOutcome::UsageError, "csv", {}},
        {"watch as JSON", OnServer({"watch", "--json"}), CliOutcome::Run, {},
         [](const CliRequest& r) { EXPECT_EQ(r.format, OutputFormat::Json); }},
        {"a toall line is trimmed as the window trims it", OnServer({"toall", "  evening  "}), CliOutcome::Run, {},
         [](const CliRequest& r) { EXPECT_EQ(r.text, "evening"); }},
        {"a toall line at its limit", OnServer({"toall", longest}), CliOutcome::Run, {},
         [&longest](const CliRequest& r) { EXPECT_EQ(r.text, longest.toStdString()); }},
        {"a toall line over its limit is refused, not cut", OnServer({"toall", longest + "y"}),
         CliOutcome::UsageError, "limit is 200", {}},
        {"an admin message keeps its edge blanks", OnServer({"admin-message", "--to", " Nick ", " mind "}),
         CliOutcome::Run, {}, [](const CliRequest& r) {
             EXPECT_EQ(r.target, "Nick");
             EXPECT_EQ(r.text, " mind ");
         }},
        {"an admin message to everyone", OnServer({"admin-message", "mind"}), CliOutcome::Run, {},
         [](const CliRequest& r) { EXPECT_TRUE(r.target.empty()); }},
        {"a line feed in a toall line", OnServer({"toall", "one\ntwo"}), CliOutcome::UsageError, "line break", {}},
        {"a carriage return in a private message", OnServer({"pm", "Nick", "one\rtwo"}), CliOutcome::UsageError,
         "line break", {}},
        {"a line separator in an admin message", OnServer({"admin-message", QStringLiteral("one\u2028two")}),
         CliOutcome::UsageError, "line break", {}},
        {"a trailing line feed is a line break too", OnServer({"toall", "one\n"}), CliOutcome::UsageError,
         "line break", {}},
        {"a character Windows-1252 cannot hold", OnServer({"pm", "Nick", QStringLiteral("snow \u2603")}),
         CliOutcome::UsageError, "U+2603", {}},
        {"a nickname Windows-1252 cannot hold", Line({"--nickname", QStringLiteral("\u2603"), "--server", "A", "players"}),
         CliOutcome::UsageError, "U+2603", {}},
        {"an empty message", OnServer({"admin-message", ""}), CliOutcome::UsageError, "empty", {}},
        {"a blank toall line", OnServer({"toall", "   "}), CliOutcome::UsageError, "empty", {}},
        {"pm without its text", OnServer({"pm", "Nick"}), CliOutcome::UsageError, "pm NICKNAME|ACCOUNT TEXT", {}},
        {"toall with two texts", OnServer({"toall", "one", "two"}), CliOutcome::UsageError, "toall TEXT", {}},
        {"disconnect by id", OnServer({"disconnect", "17"}), CliOutcome::Run, {},
         [](const CliRequest& r) { EXPECT_EQ(r.target, "17"); }},
        {"get-file into the current folder", OnServer({"get-file", "levels/start.quarv"}), CliOutcome::Run, {},
         [](const CliRequest& r) {
             EXPECT_EQ(r.remotePath, "levels/start.quarv");
             EXPECT_TRUE(r.localFile.isEmpty());
         }},
        {"get-file into a file", OnServer({"get-file", "levels/start.quarv", "/tmp/s"}), CliOutcome::Run, {},
         [](const CliRequest& r) { EXPECT_EQ(r.localFile, "/tmp/s"); }},
        {"put-file needs its folder", OnServer({"put-file", "/tmp/s"}), CliOutcome::UsageError, "REMOTE_FOLDER", {}},
        {"put-script", OnServer({"put-script", "Guard", "guard.txt"}), CliOutcome::Run, {},
         [](const CliRequest& r) {
             EXPECT_EQ(r.command, CliCommand::PutScript);
             EXPECT_EQ(r.target, "Guard");
             EXPECT_EQ(r.localFile, "guard.txt");
         }},
        {"get-script to standard output", OnServer({"get-script", "Guard"}), CliOutcome::Run, {},
         [](const CliRequest& r) { EXPECT_TRUE(r.localFile.isEmpty()); }},
    };
    for (const LineCase& row : cases) {
        SCOPED_TRACE(row.name);
        const ParsedCliLine parsed = ParseCliCommandLine(row.arguments);
        EXPECT_EQ(parsed.outcome, row.outcome) << parsed.message.toStdString();
        if (!row.reason.isEmpty()) {
            EXPECT_TRUE(parsed.message.contains(row.reason)) << parsed.message.toStdString();
        }
        if (row.check && parsed.outcome == CliOutcome::Run)
            row.check(parsed.request);
    }
}

} // namespace
