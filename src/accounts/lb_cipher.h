#pragma once

// The password cipher of accounts.dat: a 2048-bit digest that turns a pass phrase into a key, the
// block cipher the digest finishes with, and the byte-wise stream cipher that enciphers and
// deciphers with the same routine. Every word is unsigned 32-bit with wrap-around arithmetic and
// logical shifts; bytes become words little-endian. Files written by earlier versions depend on
// every bit of this, so nothing here may change.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vantle {

inline constexpr std::size_t kDigestStateBytes = 256;
inline constexpr std::size_t kCipherKeyBytes = 16;
inline constexpr std::size_t kCipherBlockBytes = 16;

using CipherKey = std::array<uint8_t, kCipherKeyBytes>;

struct DigestContext {
    uint32_t position = 0;  // 0..255, next state byte to take input
    std::array<uint8_t, kDigestStateBytes> state{};
    uint32_t keyPosition = 0;  // 0..7, next key byte to take input
    CipherKey key{};           // also the words K0..K3, K0 being bytes 0..3
};

struct BlockCipherContext {
    bool encrypt = true;
    uint32_t rounds = 0;  // 4..16
    std::array<std::array<uint32_t, 2>, 16> subkeys{};
};

struct StreamCipherContext {
    uint32_t index = 0;
    uint32_t accumulator = 0;
    std::array<uint8_t, 256> S{};
};

// Word-mixing steps, in place.
void MixQuad(uint32_t& A, uint32_t& B, uint32_t& C, uint32_t& D);
void MixEight(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e, uint32_t& f, uint32_t& g,
              uint32_t& h);

void DigestInit(DigestContext& context);
void DigestUpdate(DigestContext& context, const void* bytes, std::size_t count);
// Writes the first min(256, size) bytes of the digest to output.
void DigestFinal(DigestContext& context, void* output, std::size_t size);

// rounds is clamped to 4..16.
void BlockCipherInit(const CipherKey& key, BlockCipherContext& context, int32_t rounds, bool encrypt);
void BlockCipherEncrypt(const BlockCipherContext& context, std::span<uint8_t, kCipherBlockBytes> block);

// size must not be 0 (throws std::invalid_argument).
void StreamCipherInit(const uint8_t* key, std::size_t size, StreamCipherContext& context);
void StreamCipherApply(StreamCipherContext& context, void* buffer, std::size_t count);

// The 16-byte digest of the phrase.
CipherKey DeriveKey(std::string_view phrase);

}  // namespace vantle
