// Every NPC-server message decoder: the first byte is the identifier byte as it comes
// over the wire (identifier + 32), the rest its payload. A decoder must take any
// payload without reading past it and give the same record every time; the property
// list of FROM_NPC_SET_NPC is read into a fresh NPC as the session would.

#include "core/ServerNpc.h"
#include "FuzzCheck.h"
#include "protocol/NpcMessageDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int id = static_cast<int>(data[0]) - 32;
    const std::string_view payload = FuzzInput(data + 1, size - 1);

    const std::optional<FromNpc::Message> message = DecodeNpcMessage(id, payload);
    const std::optional<FromNpc::Message> again = DecodeNpcMessage(id, payload);
    Require(message.has_value() == again.has_value());
    if (!message)
        return 0;
    Require(message->index() == again->index());

    if (const auto* setNpc = std::get_if<FromNpc::SetNpc>(&*message)) {
        ServerNpc npc;
        npc.NpcId = setNpc->npcId;
        ReadNpcProperties(npc, setNpc->properties);
        // Every value is a piece of the list, never more than it holds.
        Require(npc.NpcName.size() + npc.NpcType.size() + npc.NpcLevel.size() <= setNpc->properties.size());
    }
    return 0;
}
