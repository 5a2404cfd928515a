#pragma once

// What every fuzz target shares: the input as bytes, and a check that ends the run
// loudly, so that libFuzzer and the seed run both report the input that broke it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

inline std::string_view FuzzInput(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void Require(bool holds) {
    if (!holds)
        std::abort();
}

// Cuts the input at the first byte equal to separator: a line feed never appears
// inside a message payload, so it splits one input into the payloads of two messages.
inline std::string_view TakeUntil(std::string_view& rest, char separator) {
    const std::size_t end = rest.find(separator);
    const std::string_view head = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return head;
}
