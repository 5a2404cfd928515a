#pragma once

// Joins byte strings; also keeps GCC 12 from a false -Wrestrict alarm on literal + string.

#include <string>
#include <string_view>

template <typename... Parts>
std::string Cat(const Parts&... parts) {
    std::string joined;
    ((joined += std::string_view(parts)), ...);
    return joined;
}
