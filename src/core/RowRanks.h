#pragma once

// Which places of a list still hold a row, and the rank of each: rows keep the place
// they were given, a departure only leaves a hole, and the row index of a place (or the
// place of a row index) is a count over a Fenwick tree, so neither walks the rows.
// Flat arrays, not a node per row: a hundred thousand rows stay in the cache.

#include <cstddef>
#include <cstdint>
#include <vector>

class RowRanks final {
public:
    // Places 0 to count - 1, all holding a row.
    void Reset(std::size_t count);
    // A new place behind all others, holding a row; returns it.
    std::size_t Append();
    void Remove(std::size_t place);

    // The number of rows before the place.
    std::size_t RankOf(std::size_t place) const;
    // The place of the row with this rank; rank must be below rows().
    std::size_t PlaceAt(std::size_t rank) const;

    std::size_t rows() const { return m_rows; }
    std::size_t places() const { return m_tree.size() - 1; }

private:
    std::size_t PrefixCount(std::size_t places) const;

    // 1-based; m_tree[i] counts the rows of the places (i - lowbit(i), i].
    std::vector<std::uint32_t> m_tree{0};
    std::size_t m_rows = 0;
};
