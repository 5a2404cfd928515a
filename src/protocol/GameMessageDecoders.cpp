/*
 * Turns the payload of one game server message into a typed record. DecodeGameMessage picks the
 * decoder by identifier, and the decoder walks the payload from front to back, mostly through a
 * PayloadReader, so the order of the reads is the wire format. An empty result means that a part
 * the record cannot do without is missing; optional parts at the end are left out quietly, and
 * overlong texts are mostly cut short. The decoders keep no state between calls, and the records
 * own copies of their text.
 */
#include "protocol/GameMessageDecoders.h"

#include "protocol/FromGameIds.h"
#include "protocol/TextOrder.h"
#include "protocol/WireCodec.h"

#include <algorithm>

namespace {

// Reads fields from the front of a payload. A length past the end takes what is
// there and a length byte below 32 counts as 0, so the reader never stalls, goes
// backwards or leaves the payload; a number without its bytes reads as 0.
class PayloadReader final {
public:
    // Only a view is kept, so the payload must outlive the reader; the strings handed out are
    // copies.
    explicit PayloadReader(std::string_view payload) : m_rest(payload) {}

    bool Has(std::size_t count) const { return m_rest.size() >= count; }
    // The next byte as a Num1, not taken; the caller checked that it is there.
    int PeekNum1() const { return DecodeNum1(m_rest); }

    // The number is decoded as an argument, before Take removes its bytes. When too few bytes are
    // left, the remainder is dropped as well, so later reads find an empty payload instead of
    // reading from the middle of a number.
    int Num1() { return Has(1) ? Take(1, DecodeNum1(m_rest)) : Take(m_rest.size(), 0); }
    int Num2() { return Has(2) ? Take(2, DecodeNum2(m_rest)) : Take(m_rest.size(), 0); }
    std::uint32_t Num5() { return Has(5) ? Take(5, DecodeNum5(m_rest)) : Take(m_rest.size(), 0u); }
    std::string Str1() { return Bytes(Num1()); }

    // A negative count becomes 0 before the cast to an unsigned type, where it would otherwise
    // turn into a huge length. With 3 bytes left, a count of 10 returns those 3.
    std::string Bytes(int count) {
        const std::size_t taken = std::min(static_cast<std::size_t>(std::max(count, 0)), m_rest.size());
        std::string bytes(m_rest.substr(0, taken));
        m_rest.remove_prefix(taken);
        return bytes;
    }

    std::string Rest() {
        std::string bytes(m_rest);
        m_rest = {};
        return bytes;
    }

    // A Str1 that must end inside the payload.
    std::optional<std::string> CompleteStr1() {
        // The first test keeps PeekNum1 from looking at an empty payload. A length of 5 needs 6
        // bytes, its own byte included; a length byte below 32 needs just itself and gives an
        // empty text. On failure nothing is taken.
        if (!Has(1) || !Has(1 + static_cast<std::size_t>(std::max(PeekNum1(), 0))))
            return std::nullopt;
        return Str1();
    }

private:
    template <typename Value> Value Take(std::size_t count, Value value) {
        m_rest.remove_prefix(count);
        return value;
    }

    std::string_view m_rest;
};

// Up to count Str1 entries, the last one cut short when the payload ends. Returns
// false when an entry's length byte was below 32: the record's reading ends there.
bool ReadStoppingList(PayloadReader& reader, int count, std::vector<std::string>& entries) {
    // The count comes from the server, but the loop also ends with the payload, so a count of 1000
    // in front of two entries reads two. Entries read before a bad length byte stay in the list,
    // and that byte is not taken.
    for (int i = 0; i < count && reader.Has(1); ++i) {
        if (reader.PeekNum1() < 0)
            return false;
        entries.push_back(reader.Str1());
    }
    return true;
}

// Accepts an empty payload too, which gives a record with empty text, so decoders built on this
// never refuse.
template <typename Record> std::optional<Record> TextRecord(std::string_view payload) {
    return Record{std::string(payload)};
}

// Like TextRecord it refuses nothing; what an empty payload turns into is up to FromCommaList.
template <typename Record> std::optional<Record> CommaListRecord(std::string_view payload) {
    return Record{FromCommaList(payload)};
}

// A quoted head in front of the text ends at the first quote and comma behind the
// opening quote; without that pair the message is kept whole.
std::string UnquotedPrivateMessage(std::string_view message) {
    // Takes "x",hello as an example: behind the opening quote, the pair is found at 1, and the
    // text from 1 + 2 on is hello.
    if (message.empty() || message.front() != '"')
        return std::string(message);
    const std::string_view afterQuote = message.substr(1);
    const std::size_t pair = afterQuote.find("\",");
    return std::string(pair == std::string_view::npos ? message : afterQuote.substr(pair + 2));
}

// Name and rights must be complete here, unlike a plain Str1, because a shortened name would stand
// for a different file. Bytes behind the last number are ignored.
std::optional<FromGame::FileListEntry> ReadFileListEntry(std::string_view entryBytes) {
    PayloadReader entry(entryBytes);
    FromGame::FileListEntry file;
    std::optional<std::string> name = entry.CompleteStr1();
    if (!name)
        return std::nullopt;
    std::optional<std::string> rights = entry.CompleteStr1();
    // Two numbers of 5 bytes each, size and modification time, must follow.
    if (!rights || !entry.Has(10))
        return std::nullopt;
    file.Name = std::move(*name);
    file.Rights = std::move(*rights);
    // The five-byte number is read as unsigned, and the cast gives the size its sign back:
    // 4294967295 becomes -1.
    file.Size = static_cast<std::int32_t>(entry.Num5());
    file.Modified = entry.Num5();
    return file;
}

} // namespace

// Two bytes of id are required; the attributes stay undecoded and may be empty. This serves two
// message identifiers.
std::optional<FromGame::PlayerAttributes> DecodePlayerAttributes(std::string_view payload) {
    if (payload.size() < 2)
        return std::nullopt;
    PayloadReader reader(payload);
    const int id = reader.Num2();
    return FromGame::PlayerAttributes{id, reader.Rest()};
}

std::optional<FromGame::ToallMessage> DecodeToallMessage(std::string_view payload) {
    // Two bytes of id, the length byte and at least one byte behind it. A length byte below 32
    // refuses the message here, though Str1 alone would read it as an empty text; a length past
    // the end only shortens the text.
    if (payload.size() < 4)
        return std::nullopt;
    PayloadReader reader(payload);
    const int id = reader.Num2();
    if (reader.PeekNum1() < 0)
        return std::nullopt;
    return FromGame::ToallMessage{id, reader.Str1()};
}

std::optional<FromGame::DisconnectMessage> DecodeDisconnectMessage(std::string_view payload) {
    return TextRecord<FromGame::DisconnectMessage>(payload);
}

std::optional<FromGame::DownloadFailed> DecodeDownloadFailed(std::string_view payload) {
    return TextRecord<FromGame::DownloadFailed>(payload);
}

std::optional<FromGame::AdminMessage> DecodeAdminMessage(std::string_view payload) {
    if (payload.empty())
        return std::nullopt;
    return FromGame::AdminMessage{SectionToLineFeeds(payload)};
}

// Two bytes of sender id come first; the message behind them may be empty.
std::optional<FromGame::PrivateMessage> DecodePrivateMessage(std::string_view payload) {
    if (payload.size() < 2)
        return std::nullopt;
    return FromGame::PrivateMessage{DecodeNum2(payload), UnquotedPrivateMessage(payload.substr(2))};
}

std::optional<FromGame::AddPlayer> DecodeAddPlayer(std::string_view payload) {
    // Two bytes of id and the account's length byte. The attributes are whatever follows the
    // account, possibly nothing.
    if (payload.size() < 3)
        return std::nullopt;
    PayloadReader reader(payload);
    const int id = reader.Num2();
    if (reader.PeekNum1() < 0)
        return std::nullopt;
    std::string account = reader.Str1();
    return FromGame::AddPlayer{id, std::move(account), reader.Rest()};
}

std::optional<FromGame::RemovePlayer> DecodeRemovePlayer(std::string_view payload) {
    if (payload.size() < 2)
        return std::nullopt;
    return FromGame::RemovePlayer{DecodeNum2(payload)};
}

std::optional<FromGame::SetPlayerAccount> DecodeSetPlayerAccount(std::string_view payload) {
    if (payload.size() < 2)
        return std::nullopt;
    return FromGame::SetPlayerAccount{DecodeNum2(payload), std::string(payload.substr(2))};
}

std::optional<FromGame::ServerFlags> DecodeServerFlags(std::string_view payload) {
    if (payload.size() < 2)
        return std::nullopt;
    PayloadReader reader(payload);
    FromGame::ServerFlags flags;
    // The count is only an upper limit. Each entry takes at least its length byte, so the loop
    // ends with the payload however large the count is.
    for (int count = reader.Num2(); count > 0 && reader.Has(1); --count)
        flags.flags.push_back(reader.Str1());
    // The flags lose their order on the wire here.
    SortWithoutCase(flags.flags);
    return flags;
}

std::optional<FromGame::Rights> DecodeRights(std::string_view payload) {
    if (payload.empty())
        return std::nullopt;
    PayloadReader reader(payload);
    FromGame::Rights rights;
    rights.account = reader.Str1();
    // Five bytes of right bits and the length byte of the IP range; without them the record is
    // refused, since the rights would otherwise read as 0.
    if (!reader.Has(6))
        return std::nullopt;
    rights.rightBits = reader.Num5();
    rights.ipRange = reader.Str1();
    // The folder rights are optional and have a two-byte length, as they can outgrow a Str1. They
    // are kept as one undivided text.
    if (reader.Has(2))
        rights.folderRights = reader.Bytes(reader.Num2());
    return rights;
}

std::optional<FromGame::Comments> DecodeComments(std::string_view payload) {
    if (payload.empty())
        return std::nullopt;
    PayloadReader reader(payload);
    std::string account = reader.Str1();
    return FromGame::Comments{std::move(account), reader.Rest()};
}

std::optional<FromGame::Ban> DecodeBan(std::string_view payload) {
    if (payload.empty())
        return std::nullopt;
    PayloadReader reader(payload);
    FromGame::Ban ban;
    ban.account = reader.Str1();
    if (!reader.Has(1))
        return std::nullopt;
    // Only exactly 1 counts as banned, whereas DecodeAccount takes any number from 1 up. The
    // reason is the rest of the payload and has no length of its own.
    ban.banned = reader.Num1() == 1;
    ban.reason = reader.Rest();
    return ban;
}

std::optional<FromGame::FolderRights> DecodeFolderRights(std::string_view payload) {
    return CommaListRecord<FromGame::FolderRights>(payload);
}

std::optional<FromGame::FileList> DecodeFileList(std::string_view payload) {
    if (payload.empty())
        return std::nullopt;
    PayloadReader reader(payload);
    FromGame::FileList list;
    list.folder = reader.Str1();
    while (reader.Has(2)) {
        // Each entry is cut out by its own length first, so a bad text length inside it cannot
        // reach into the next entry.
        const std::string entryBytes = reader.Bytes(reader.Num2());
        std::optional<FromGame::FileListEntry> file = ReadFileListEntry(entryBytes);
        // A broken or zero-length entry ends the list, but the files before it are kept, so a
        // damaged message gives a shorter list rather than none.
        if (!file)
            break;
        list.files.push_back(std::move(*file));
    }
    return list;
}

std::optional<FromGame::FileBrowserMessage> DecodeFileBrowserMessage(std::string_view payload) {
    return TextRecord<FromGame::FileBrowserMessage>(payload);
}

std::optional<FromGame::LargeFileStart> DecodeLargeFileStart(std::string_view payload) {
    return TextRecord<FromGame::LargeFileStart>(payload);
}

std::optional<FromGame::LargeFileEnd> DecodeLargeFileEnd(std::string_view payload) {
    return TextRecord<FromGame::LargeFileEnd>(payload);
}

std::optional<FromGame::AccountList> DecodeAccountList(std::string_view payload) {
    PayloadReader reader(payload);
    FromGame::AccountList list;
    // An entry needs two bytes to be read, so a single byte left at the end is ignored. An empty
    // name in the middle still gives an empty entry.
    while (reader.Has(2))
        list.names.push_back(reader.Str1());
    SortWithoutCase(list.names);
    return list;
}

// Everything up to the attribute text is required, and that text must be complete; the lists
// behind it are optional. An account or second text that runs past the end uses up the payload, so
// the check for the next field refuses the record.
std::optional<AccountAttributes> DecodeAccountAttributes(std::string_view payload) {
    if (payload.size() < 2)
        return std::nullopt;
    PayloadReader reader(payload);
    AccountAttributes record;
    record.number = reader.Num2();
    if (!reader.Has(1))
        return std::nullopt;
    record.account = reader.Str1();
    if (!reader.Has(1))
        return std::nullopt;
    record.secondText = reader.Str1();
    std::optional<std::string> attributeText = reader.CompleteStr1();
    if (!attributeText)
        return std::nullopt;
    record.attributeText = std::move(*attributeText);

    // The order of the three parts is the order on the wire, and the && keeps it: a bad length
    // byte in one list stops the reading of all that follows. A list whose count is missing is
    // skipped and does not count as a stop. The first two counts take two bytes, the weapons'
    // count one.
    const bool goesOn = (!reader.Has(2) || ReadStoppingList(reader, reader.Num2(), record.scriptFlags)) &&
                        (!reader.Has(2) || ReadStoppingList(reader, reader.Num2(), record.openedChests)) &&
                        (!reader.Has(1) || ReadStoppingList(reader, reader.Num1(), record.weapons));
    // After a stop the reader still stands on the bad byte, so reading on would take the remains
    // of a list for the trailing text.
    if (goesOn && reader.Has(1))
        record.trailingText = reader.Str1();
    // The opened chests are left out of the sorting and keep the order in which they were sent.
    SortWithoutCase(record.scriptFlags);
    SortWithoutCase(record.weapons);
    return record;
}

std::optional<AccountRecord> DecodeAccount(std::string_view payload) {
    PayloadReader reader(payload);
    AccountRecord account;
    // The list order is the wire order. A field may be empty, but its length byte has to be there.
    for (std::string* field : {&account.name, &account.password, &account.email}) {
        if (!reader.Has(1))
            return std::nullopt;
        *field = reader.Str1();
    }
    // Three one-byte numbers and the length byte of the admin worlds. This one check covers the
    // four reads below.
    if (!reader.Has(4))
        return std::nullopt;
    account.banned = reader.Num1() >= 1;
    account.loadOnly = reader.Num1() >= 1;
    account.adminLevel = reader.Num1();
    account.adminWorlds = reader.Str1();
    // Ban time and ban reason may be missing; a reason can only follow a time, as nothing but
    // their order tells them apart.
    if (reader.Has(1))
        account.banTime = reader.Str1();
    if (reader.Has(1))
        account.banReason = reader.Str1();
    return account;
}

std::optional<FromGame::LogLine> DecodeLogLine(std::string_view payload) {
    return TextRecord<FromGame::LogLine>(payload);
}

std::optional<FromGame::ServerOptions> DecodeServerOptions(std::string_view payload) {
    return CommaListRecord<FromGame::ServerOptions>(payload);
}

std::optional<FromGame::FolderConfig> DecodeFolderConfig(std::string_view payload) {
    return CommaListRecord<FromGame::FolderConfig>(payload);
}

std::optional<FromGame::PlayerLocation> DecodePlayerLocation(std::string_view payload) {
    if (payload.size() < 2)
        return std::nullopt;
    // The items begin behind the two-byte id. Both are needed, and items after the second are
    // ignored.
    std::vector<std::string> items = FromCommaList(payload.substr(2));
    if (items.size() < 2)
        return std::nullopt;
    return FromGame::PlayerLocation{DecodeNum2(payload), std::move(items[0]), std::move(items[1])};
}

std::optional<FromGame::StatusList> DecodeStatusList(std::string_view payload) {
    return TextRecord<FromGame::StatusList>(payload);
}

namespace {

// Wraps a decoded record in the common message type and passes a refusal on as an empty result.
template <typename Record> std::optional<FromGame::Message> AsMessage(std::optional<Record> record) {
    if (!record)
        return std::nullopt;
    return FromGame::Message{std::move(*record)};
}

} // namespace

// An unknown identifier and a refused payload both give an empty result, so the caller cannot tell
// them apart. A new message needs its case here in addition to its decoder. FROM_GAME_RAW_DATA and
// FROM_GAME_FILE_DATA have no case, as they belong to raw blocks.
std::optional<FromGame::Message> DecodeGameMessage(int id, std::string_view payload) {
    switch (id) {
    case FROM_GAME_PLAYER_ATTRIBUTES:
    case FROM_GAME_SET_PLAYER_ATTRIBUTES:
        return AsMessage(DecodePlayerAttributes(payload));
    case FROM_GAME_TOALL_MESSAGE:
        return AsMessage(DecodeToallMessage(payload));
    case FROM_GAME_DISCONNECT_MESSAGE:
        return AsMessage(DecodeDisconnectMessage(payload));
    case FROM_GAME_DOWNLOAD_FAILED:
        return AsMessage(DecodeDownloadFailed(payload));
    case FROM_GAME_ADMIN_MESSAGE:
        return AsMessage(DecodeAdminMessage(payload));
    case FROM_GAME_PRIVATE_MESSAGE:
        return AsMessage(DecodePrivateMessage(payload));
    case FROM_GAME_ADD_PLAYER:
        return AsMessage(DecodeAddPlayer(payload));
    case FROM_GAME_REMOVE_PLAYER:
        return AsMessage(DecodeRemovePlayer(payload));
    case FROM_GAME_SET_PLAYER_ACCOUNT:
        return AsMessage(DecodeSetPlayerAccount(payload));
    case FROM_GAME_SERVER_FLAGS:
        return AsMessage(DecodeServerFlags(payload));
    case FROM_GAME_RIGHTS:
        return AsMessage(DecodeRights(payload));
    case FROM_GAME_COMMENTS:
        return AsMessage(DecodeComments(payload));
    case FROM_GAME_BAN:
        return AsMessage(DecodeBan(payload));
    case FROM_GAME_FOLDER_RIGHTS:
        return AsMessage(DecodeFolderRights(payload));
    case FROM_GAME_FILE_LIST:
        return AsMessage(DecodeFileList(payload));
    case FROM_GAME_FILE_BROWSER_MESSAGE:
        return AsMessage(DecodeFileBrowserMessage(payload));
    case FROM_GAME_LARGE_FILE_START:
        return AsMessage(DecodeLargeFileStart(payload));
    case FROM_GAME_LARGE_FILE_END:
        return AsMessage(DecodeLargeFileEnd(payload));
    case FROM_GAME_ACCOUNT_LIST:
        return AsMessage(DecodeAccountList(payload));
    case FROM_GAME_ACCOUNT_ATTRIBUTES:
        return AsMessage(DecodeAccountAttributes(payload));
    case FROM_GAME_ACCOUNT:
        return AsMessage(DecodeAccount(payload));
    case FROM_GAME_LOG_LINE:
        return AsMessage(DecodeLogLine(payload));
    case FROM_GAME_SERVER_OPTIONS:
        return AsMessage(DecodeServerOptions(payload));
    case FROM_GAME_FOLDER_CONFIG:
        return AsMessage(DecodeFolderConfig(payload));
    case FROM_GAME_PLAYER_LOCATION:
        return AsMessage(DecodePlayerLocation(payload));
    case FROM_GAME_STATUS_LIST:
        return AsMessage(DecodeStatusList(payload));
    default:
        return std::nullopt;
    }
}
