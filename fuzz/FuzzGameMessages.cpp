// Every game-server message decoder: the first byte is the message's identifier byte
// as it comes over the wire (identifier + 32), the rest its payload. A decoder must
// take any payload without reading past it, and give the same record every time;
// the file list, the one record with an encoding of its own, must survive a round trip.

#include "FuzzCheck.h"
#include "protocol/FromGameIds.h"
#include "protocol/GameMessageDecoders.h"
#include "protocol/WireCodec.h"

#include <string>

namespace {

std::string EncodeFileList(const FromGame::FileList& list) {
    std::string payload = EncodeStr1(list.folder);
    for (const FromGame::FileListEntry& file : list.files) {
        const std::string entry = EncodeStr1(file.Name) + EncodeStr1(file.Rights) +
                                  EncodeNum5(static_cast<std::uint32_t>(file.Size)) +
                                  EncodeNum5(file.Modified);
        payload += EncodeNum2(static_cast<std::int64_t>(entry.size())) + entry;
    }
    return payload;
}

bool SameFiles(const FromGame::FileList& a, const FromGame::FileList& b) {
    if (a.folder != b.folder || a.files.size() != b.files.size())
        return false;
    for (std::size_t i = 0; i < a.files.size(); ++i) {
        const FromGame::FileListEntry& x = a.files[i];
        const FromGame::FileListEntry& y = b.files[i];
        if (x.Name != y.Name || x.Rights != y.Rights || x.Size != y.Size || x.Modified != y.Modified)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int id = static_cast<int>(data[0]) - 32;
    const std::string_view payload = FuzzInput(data + 1, size - 1);

    const std::optional<FromGame::Message> message = DecodeGameMessage(id, payload);
    const std::optional<FromGame::Message> again = DecodeGameMessage(id, payload);
    Require(message.has_value() == again.has_value());
    if (!message)
        return 0;
    Require(message->index() == again->index());

    if (const auto* list = std::get_if<FromGame::FileList>(&*message)) {
        // Strings were cut to what a Str1 holds, so the list encodes back without loss.
        const std::optional<FromGame::FileList> decoded = DecodeFileList(EncodeFileList(*list));
        Require(decoded && SameFiles(*list, *decoded));
    }
    return 0;
}
