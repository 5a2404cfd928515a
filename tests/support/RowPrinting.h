#pragma once

// A failing row of a table test says which row it is: GoogleTest prints a parameter
// through PrintTo, and without one it shows the row's bytes. A test file brings these
// into the namespace of its rows with `using RowPrinting::PrintTo;`.

#include <ostream>
#include <string_view>

namespace RowPrinting {

template <typename Row>
    requires requires(const Row& row) { std::string_view(row.name); }
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

template <typename Row>
    requires(requires(const Row& row) { std::string_view(row.label); } &&
             !requires(const Row& row) { std::string_view(row.name); })
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.label;
}

} // namespace RowPrinting
