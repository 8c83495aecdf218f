/*
 * Builds a RIFF wave file in memory, writing each field little-endian, then saves it through
 * TempDir::Write.
 */
#pragma once

#include <cstdint>
#include <string>

#include "support/temp_dir.h"

namespace vantle::testing {

// A short, valid 16-bit PCM mono wave file of silence.
inline void WriteSilentWave(const std::string& path, uint32_t samples = 2205) {
    // Two bytes per 16-bit mono sample: the default 2205 samples give 4410 data bytes.
    const uint32_t dataBytes = samples * 2;
    std::string w = "RIFF";
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            w += static_cast<char>(v >> (8 * i));
        }
    };
    auto u16 = [&](uint16_t v) { w += static_cast<char>(v), w += static_cast<char>(v >> 8); };
    // The RIFF size counts all bytes after this field: 36 header bytes plus the data.
    u32(36 + dataBytes);
    w += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
    w += "data";
    u32(dataBytes);
    w += std::string(dataBytes, '\0');
    TempDir::Write(path, w);
}

}  // namespace vantle::testing
