/*
 * Loads the client's options from key=value text and writes them back. Loading splits the bytes
 * into lines once and then looks up each key by a scan from the top, so the order of the keys in
 * the file does not matter. Saving builds the whole text from the settings, so a line with a key
 * that SaveOptions does not write is gone afterwards. Both finish with the credential store, if
 * there is one. A key must be spelled alike in LoadOptions and SaveOptions, apart from case.
 */
#include "core/OptionsFile.h"

#include "core/ClientSettings.h"
#include "core/CredentialStore.h"
#include "core/ProgramFolder.h"
#include "protocol/WireCodec.h"

#include <QFile>
#include <QSaveFile>

namespace {

// CR LF, a lone CR and a lone LF each end one line: "a\r\nb\rc" gives a, b and c. Blank lines come
// out as empty strings, which OptionValue passes over because they have no "=".
std::vector<std::string> SplitLines(const QByteArray& content) {
    std::vector<std::string> lines;
    std::string line;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(c);
        }
    }
    // The last line may lack a line break; without this step its option would be lost.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Only "true", in any case, counts; "1", "yes" and an empty value are false.
bool IsTrue(const std::string& value) {
    return LowerAscii(value) == "true";
}

// A line break inside a value would start a line of its own, and a key written there
// could win over ours on the next start; the value loses its CR and LF bytes.
std::string WithoutLineBreaks(std::string_view value) {
    std::string line(value);
    std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
    return line;
}

const char* BoolText(bool value) {
    return value ? "true" : "false";
}

} // namespace

// An empty result means either a missing key or a key with nothing after its "=".
std::string OptionValue(const std::vector<std::string>& lines, std::string_view key) {
    const std::string wanted = LowerAscii(key);
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos && LowerAscii(std::string_view(line).substr(0, equals)) == wanted)
            return line.substr(equals + 1);
    }
    return {};
}

void LoadOptions(ClientSettings& settings, const QString& programFolder, CredentialStore* credentials) {
    QFile file(programFolder + kOptionsFileName);
    // A file we cannot read must not reset the flags it would have set.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const std::vector<std::string> lines = SplitLines(file.readAll());

    const std::string nickname = OptionValue(lines, "nickname");
    if (!nickname.empty())
        settings.Nickname = nickname;
    // For these three a missing key means false, whatever the settings held before.
    settings.NoMassMessages = IsTrue(OptionValue(lines, "nomassmessages"));
    settings.NoHtmlInPms = IsTrue(OptionValue(lines, "nohtmlinpms"));
    settings.NoHtmlImages = IsTrue(OptionValue(lines, "nohtmlimages"));
    // A file from before these keys keeps the defaults.
    const auto readFlag = [&lines](std::string_view key, bool& flag) {
        const std::string value = OptionValue(lines, key);
        if (!value.empty())
            flag = IsTrue(value);
    };
    readFlag("attachaway", settings.AttachAway);
    readFlag("notifications", settings.DesktopNotifications);
    readFlag("timestamps", settings.TimeStamps);
    readFlag("rememberpassword", settings.RememberPassword);
    readFlag("reopenservers", settings.ReopenServers);

    // Comes last, so the store is handed settings that already carry the flags from the file.
    if (credentials)
        credentials->Load(settings);
}

void SaveOptions(const ClientSettings& settings, const QString& programFolder, CredentialStore* credentials) {
    std::string content;
    const auto addLine = [&content](std::string_view key, std::string_view value) {
        content.append(key).append("=").append(WithoutLineBreaks(value)).append("\r\n");
    };
    addLine("nickname", settings.Nickname);
    addLine("nomassmessages", BoolText(settings.NoMassMessages));
    addLine("nohtmlinpms", BoolText(settings.NoHtmlInPms));
    addLine("nohtmlimages", BoolText(settings.NoHtmlImages));
    addLine("attachaway", BoolText(settings.AttachAway));
    addLine("notifications", BoolText(settings.DesktopNotifications));
    addLine("timestamps", BoolText(settings.TimeStamps));
    addLine("rememberpassword", BoolText(settings.RememberPassword));
    addLine("reopenservers", BoolText(settings.ReopenServers));

    // The name is appended without a separator, so programFolder must end with one.
    QSaveFile file(programFolder + kOptionsFileName);
    if (OpenOwnerOnly(file)) {
        file.write(content.data(), static_cast<qint64>(content.size()));
        // The text goes to a temporary file until here; only commit puts it in place of the old
        // one.
        file.commit();
    }

    if (credentials)
        credentials->Save(settings);
}
