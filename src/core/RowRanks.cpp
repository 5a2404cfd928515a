#include "core/RowRanks.h"

#include <bit>

namespace {

std::size_t LowBit(std::size_t i) {
    return i & (~i + 1);
}

} // namespace

void RowRanks::Reset(std::size_t count) {
    m_tree.assign(count + 1, 0);
    for (std::size_t i = 1; i <= count; ++i)
        m_tree[i] = static_cast<std::uint32_t>(LowBit(i));
    m_rows = count;
}

std::size_t RowRanks::Append() {
    const std::size_t i = m_tree.size();
    // The new node covers (i - lowbit(i), i]: the places before it in that range, and itself.
    const std::size_t covered = PrefixCount(i - 1) - PrefixCount(i - LowBit(i));
    m_tree.push_back(static_cast<std::uint32_t>(covered + 1));
    ++m_rows;
    return i - 1;
}

void RowRanks::Remove(std::size_t place) {
    for (std::size_t i = place + 1; i < m_tree.size(); i += LowBit(i))
        --m_tree[i];
    --m_rows;
}

std::size_t RowRanks::PrefixCount(std::size_t places) const {
    std::size_t count = 0;
    for (std::size_t i = places; i > 0; i -= LowBit(i))
        count += m_tree[i];
    return count;
}

std::size_t RowRanks::RankOf(std::size_t place) const {
    return PrefixCount(place);
}

std::size_t RowRanks::PlaceAt(std::size_t rank) const {
    // The descent finds the last node whose prefix holds at most rank rows.
    std::size_t node = 0;
    std::size_t remaining = rank;
    for (std::size_t step = std::bit_floor(places()); step > 0; step >>= 1) {
        const std::size_t next = node + step;
        if (next < m_tree.size() && m_tree[next] <= remaining) {
            node = next;
            remaining -= m_tree[next];
        }
    }
    return node;
}
