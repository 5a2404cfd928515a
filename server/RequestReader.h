#pragma once

// Bounds-checked reading of a client's payload: every read either succeeds with the
// bytes there or fails and leaves the value alone, so a short payload is refused whole.

#include <cstdint>
#include <string>
#include <string_view>

class RequestReader final {
public:
    explicit RequestReader(std::string_view payload) : m_payload(payload) {}

    bool Num1(int& value);
    bool Num2(int& value);
    bool Num3(int& value);
    bool Num5(std::uint32_t& value);
    // A length byte below 32 counts as 0; a length past the end is refused.
    bool Str1(std::string& value);
    bool Fixed(std::size_t count, std::string& value);
    std::string Rest();
    std::size_t remaining() const { return m_payload.size() - m_position; }

private:
    std::string_view m_payload;
    std::size_t m_position = 0;
};
