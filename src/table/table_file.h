#pragma once

// Table file layout. Every integer is a 32-bit little-endian two's complement value.
//
//   file  = N (top-level row count), then N row records
//   row   = H (header size, always written as 24), then H header bytes:
//             image index, selected image index, state index, tag, C (child count), V (cell count),
//             and any bytes past the first 24, which are skipped;
//           then V cells (cell 0 first), then C child row records
//   cell  = one length byte L (0..255), then L bytes; a longer cell is written as its first 255 bytes
//
// There is no signature, version or trailer; bytes after the last row record are never read.
// RecordTable::LoadFromFile / SaveToFile read and write this layout.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vantle {

inline constexpr int32_t kRowHeaderSize = 24;
inline constexpr std::size_t kMaxCellBytes = 255;
// Deepest row nesting a file may have (top-level rows are level 1); a hostile file cannot
// recurse further than this.
inline constexpr int kMaxRowDepth = 64;

class EFOpenError : public std::runtime_error {
public:
    explicit EFOpenError(const std::string& path) : std::runtime_error("Cannot open file " + path) {}
};

class EFCreateError : public std::runtime_error {
public:
    explicit EFCreateError(const std::string& path) : std::runtime_error("Cannot create file " + path) {}
};

class EReadError : public std::runtime_error {
public:
    EReadError() : std::runtime_error("Stream read error") {}
};

class EWriteError : public std::runtime_error {
public:
    EWriteError() : std::runtime_error("Stream write error") {}
};

}  // namespace vantle
