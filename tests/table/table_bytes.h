#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantle::testing {

// Table file bytes put together by hand, so tests do not depend on the writer they check.
class TableBytes {
public:
    TableBytes& Int(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes += static_cast<char>((u >> shift) & 0xFF);
        return *this;
    }
    // H, then the 24 header bytes, then H-24 filler bytes.
    TableBytes& Header(int32_t image, int32_t selected, int32_t state, uint32_t tag, int32_t children,
                       int32_t cells, int32_t size = 24) {
        Int(size).Fields(image, selected, state, tag, children, cells);
        m_bytes.append(size > 24 ? static_cast<std::size_t>(size - 24) : 0, '\x5A');
        return *this;
    }
    // The 24 header bytes alone, for a header size that does not match them.
    TableBytes& Fields(int32_t image, int32_t selected, int32_t state, uint32_t tag, int32_t children,
                       int32_t cells) {
        return Int(image).Int(selected).Int(state).Int(static_cast<int32_t>(tag)).Int(children).Int(cells);
    }
    TableBytes& Cell(std::string_view text) {
        m_bytes += static_cast<char>(text.size());
        m_bytes += text;
        return *this;
    }
    TableBytes& Raw(std::string_view bytes) {
        m_bytes += bytes;
        return *this;
    }
    const std::string& Str() const { return m_bytes; }

private:
    std::string m_bytes;
};

inline std::string Fixture(const std::string& name) {
    return std::string(VANTLE_TEST_DATA) + "/" + name;
}

}  // namespace vantle::testing
