/*
 * Turns a pass phrase into a 16-byte key and enciphers bytes with it. DeriveKey runs DigestInit,
 * DigestUpdate and DigestFinal. Each input byte is XORed into a 256-byte state ring and into the
 * first eight bytes of the 16-byte key, and after every eighth byte the key words are mixed with
 * MixQuad. DigestFinal pads the input, builds a block cipher from the key, encrypts the state in
 * 16-byte blocks and copies out the leading bytes. StreamCipherInit shuffles a 256-entry
 * permutation with a key, and StreamCipherApply XORs a keystream taken from it. All state between
 * calls lives in the context structs.
 */
#include "accounts/lb_cipher.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vantle {
namespace {

// The first 2048 bits of the fractional part of pi, most significant first.
constexpr std::array<uint8_t, kDigestStateBytes> kPiFraction = {
    0x24, 0x3F, 0x6A, 0x88, 0x85, 0xA3, 0x08, 0xD3, 0x13, 0x19, 0x8A, 0x2E, 0x03, 0x70, 0x73, 0x44,
    0xA4, 0x09, 0x38, 0x22, 0x29, 0x9F, 0x31, 0xD0, 0x08, 0x2E, 0xFA, 0x98, 0xEC, 0x4E, 0x6C, 0x89,
    0x45, 0x28, 0x21, 0xE6, 0x38, 0xD0, 0x13, 0x77, 0xBE, 0x54, 0x66, 0xCF, 0x34, 0xE9, 0x0C, 0x6C,
    0xC0, 0xAC, 0x29, 0xB7, 0xC9, 0x7C, 0x50, 0xDD, 0x3F, 0x84, 0xD5, 0xB5, 0xB5, 0x47, 0x09, 0x17,
    0x92, 0x16, 0xD5, 0xD9, 0x89, 0x79, 0xFB, 0x1B, 0xD1, 0x31, 0x0B, 0xA6, 0x98, 0xDF, 0xB5, 0xAC,
    0x2F, 0xFD, 0x72, 0xDB, 0xD0, 0x1A, 0xDF, 0xB7, 0xB8, 0xE1, 0xAF, 0xED, 0x6A, 0x26, 0x7E, 0x96,
    0xBA, 0x7C, 0x90, 0x45, 0xF1, 0x2C, 0x7F, 0x99, 0x24, 0xA1, 0x99, 0x47, 0xB3, 0x91, 0x6C, 0xF7,
    0x08, 0x01, 0xF2, 0xE2, 0x85, 0x8E, 0xFC, 0x16, 0x63, 0x69, 0x20, 0xD8, 0x71, 0x57, 0x4E, 0x69,
    0xA4, 0x58, 0xFE, 0xA3, 0xF4, 0x93, 0x3D, 0x7E, 0x0D, 0x95, 0x74, 0x8F, 0x72, 0x8E, 0xB6, 0x58,
    0x71, 0x8B, 0xCD, 0x58, 0x82, 0x15, 0x4A, 0xEE, 0x7B, 0x54, 0xA4, 0x1D, 0xC2, 0x5A, 0x59, 0xB5,
    0x9C, 0x30, 0xD5, 0x39, 0x2A, 0xF2, 0x60, 0x13, 0xC5, 0xD1, 0xB0, 0x23, 0x28, 0x60, 0x85, 0xF0,
    0xCA, 0x41, 0x79, 0x18, 0xB8, 0xDB, 0x38, 0xEF, 0x8E, 0x79, 0xDC, 0xB0, 0x60, 0x3A, 0x18, 0x0E,
    0x6C, 0x9E, 0x0E, 0x8B, 0xB0, 0x1E, 0x8A, 0x3E, 0xD7, 0x15, 0x77, 0xC1, 0xBD, 0x31, 0x4B, 0x27,
    0x78, 0xAF, 0x2F, 0xDA, 0x55, 0x60, 0x5C, 0x60, 0xE6, 0x55, 0x25, 0xF3, 0xAA, 0x55, 0xAB, 0x94,
    0x57, 0x48, 0x98, 0x62, 0x63, 0xE8, 0x14, 0x40, 0x55, 0xCA, 0x39, 0x6A, 0x2A, 0xAB, 0x10, 0xB6,
    0xB4, 0xCC, 0x5C, 0x34, 0x11, 0x41, 0xE8, 0xCE, 0xA1, 0x54, 0x86, 0xAF, 0x7C, 0x72, 0xE9, 0x93,
};

constexpr uint32_t kSubkeyConstants[4] = {0x55555555u, 0xAAAAAAAAu, 0x33333333u, 0xCCCCCCCCu};

// Little-endian: the bytes 01 02 03 04 give the word 0x04030201.
uint32_t LoadWord(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void StoreWord(uint8_t* p, uint32_t w) {
    p[0] = static_cast<uint8_t>(w);
    p[1] = static_cast<uint8_t>(w >> 8);
    p[2] = static_cast<uint8_t>(w >> 16);
    p[3] = static_cast<uint8_t>(w >> 24);
}

}  // namespace

// One line per row of three steps, in the order they run.
// clang-format off
void MixQuad(uint32_t& A, uint32_t& B, uint32_t& C, uint32_t& D) {
    A += D; D += A; A ^= A >> 7;
    B += A; A += B; B ^= B << 13;
    C += B; B += C; C ^= C >> 17;
    D += C; C += D; D ^= D << 9;
    A += D; D += A; A ^= A >> 3;
    B += A; A += B; B ^= B << 7;
    C += B; B += C; C ^= D >> 15;  // D, not C: stored keys depend on it
    D += C; C += D; D ^= D << 11;
}

void MixEight(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e, uint32_t& f, uint32_t& g,
              uint32_t& h) {
    a ^= b << 11; d += a; b += c;
    b ^= c >> 2;  e += b; c += d;
    c ^= d << 8;  f += c; d += e;
    d ^= e >> 16; g += d; e += f;
    e ^= f << 10; h += e; f += g;
    f ^= g >> 4;  a += f; g += h;
    g ^= h << 8;  b += g; h += a;
    h ^= a >> 9;  c += h; a += b;
}
// clang-format on

void DigestInit(DigestContext& context) {
    // The state starts from the fixed kPiFraction table, and the key starts as four copies of one
    // word.
    context.position = 0;
    context.state = kPiFraction;
    context.keyPosition = 0;
    for (std::size_t i = 0; i < kCipherKeyBytes; i += 4)
        StoreWord(&context.key[i], 0x55555555u);
}

void DigestUpdate(DigestContext& context, const void* bytes, std::size_t count) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    for (std::size_t n = 0; n < count; ++n) {
        const uint8_t b = in[n];
        context.state[context.position] ^= b;
        context.position = (context.position + 1) % kDigestStateBytes;
        context.key[context.keyPosition] ^= b;
        // keyPosition only runs 0..7, so input reaches key bytes 0..7 only. The mix then stirs all
        // 16 bytes: the words are loaded from the end (A from bytes 12..15) and stored from the
        // start, so they trade places on each mix.
        if (++context.keyPosition == 8) {
            uint8_t* k = context.key.data();
            uint32_t A = LoadWord(k + 12), B = LoadWord(k + 8), C = LoadWord(k + 4), D = LoadWord(k);
            for (int i = 0; i < 4; ++i)
                MixQuad(A, B, C, D);
            StoreWord(k, A);
            StoreWord(k + 4, B);
            StoreWord(k + 8, C);
            StoreWord(k + 12, D);
            context.keyPosition = 0;
        }
    }
}

void DigestFinal(DigestContext& context, void* output, std::size_t size) {
    static constexpr uint8_t kPadding[8] = {0x01, 0, 0, 0, 0, 0, 0, 0};
    // Pads up to the next eight-byte boundary, which always triggers a mix. For example,
    // keyPosition 3 adds five bytes (0x01 and four zeros), and keyPosition 0 adds all eight.
    DigestUpdate(context, kPadding, 8 - context.keyPosition);

    BlockCipherContext block;
    // Eight rounds, keyed by the digest's mixed key.
    BlockCipherInit(context.key, block, 8, true);
    // 256 / 16 = 16 blocks, each encrypted in place on its own with the same context.
    for (std::size_t i = 0; i < kDigestStateBytes; i += kCipherBlockBytes)
        BlockCipherEncrypt(
            block, std::span<uint8_t, kCipherBlockBytes>(context.state.data() + i, kCipherBlockBytes));
    std::copy_n(context.state.begin(), std::min(kDigestStateBytes, size), static_cast<uint8_t*>(output));
}

void BlockCipherInit(const CipherKey& key, BlockCipherContext& context, int32_t rounds, bool encrypt) {
    context.encrypt = encrypt;
    // Out-of-range counts are clamped: 20 becomes 16 and 0 becomes 4.
    context.rounds = static_cast<uint32_t>(std::clamp(rounds, 4, 16));
    const uint32_t K0 = LoadWord(&key[0]), K1 = LoadWord(&key[4]), K2 = LoadWord(&key[8]),
                   K3 = LoadWord(&key[12]);
    // Each of the four constants is mixed with the four key words to give four subkey pairs, for
    // sixteen in total. Only the first `rounds` pairs are used.
    for (std::size_t j = 0; j < 4; ++j) {
        const uint32_t Cj = kSubkeyConstants[j];
        uint32_t a = K0, b = Cj, c = K1, d = Cj, e = K2, f = Cj, g = K3, h = Cj;
        for (int i = 0; i < 8; ++i)
            MixEight(a, b, c, d, e, f, g, h);
        context.subkeys[4 * j] = {a, b};
        context.subkeys[4 * j + 1] = {c, d};
        context.subkeys[4 * j + 2] = {e, f};
        context.subkeys[4 * j + 3] = {g, h};
    }
    // Each round is a Feistel step and the output swaps the halves, so running the subkeys in
    // reverse lets BlockCipherEncrypt undo an encryption made with the same round count.
    if (!encrypt)
        std::reverse(context.subkeys.begin(), context.subkeys.begin() + context.rounds);
}

void BlockCipherEncrypt(const BlockCipherContext& context, std::span<uint8_t, kCipherBlockBytes> block) {
    uint8_t* w = block.data();
    uint32_t L0 = LoadWord(w), L1 = LoadWord(w + 4), R0 = LoadWord(w + 8), R1 = LoadWord(w + 12);
    for (uint32_t r = 0; r < context.rounds; ++r) {
        // The round function mixes the left half with this round's subkey pair twice, swapping
        // words between the two mixes. Its output is XORed into the right half, and then the
        // halves change places.
        uint32_t A = L0, B = context.subkeys[r][0], C = L1, D = context.subkeys[r][1];
        MixQuad(A, B, C, D);
        std::swap(A, C);
        std::swap(B, D);
        MixQuad(A, B, C, D);
        const uint32_t U0 = B ^ A ^ R0;
        const uint32_t U1 = D ^ C ^ R1;
        R0 = L0;
        R1 = L1;
        L0 = U0;
        L1 = U1;
    }
    // The right half is written first, which undoes the last round's swap.
    StoreWord(w, R0);
    StoreWord(w + 4, R1);
    StoreWord(w + 8, L0);
    StoreWord(w + 12, L1);
}

void StreamCipherInit(const uint8_t* key, std::size_t size, StreamCipherContext& context) {
    if (size == 0)
        throw std::invalid_argument("StreamCipherInit: empty key");
    for (std::size_t i = 0; i < context.S.size(); ++i)
        context.S[i] = static_cast<uint8_t>(i);
    uint32_t A = 0;
    // Three passes over all 256 entries, with A carried across passes. Key bytes repeat
    // cyclically, so a 16-byte key is read as key[i % 16].
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < context.S.size(); ++i) {
            A += uint32_t{context.S[i]} + uint32_t{key[i % size]};
            std::swap(context.S[i], context.S[A % 256]);
        }
    }
    context.index = 0;
    // The final A seeds the accumulator, so the keystream depends on the whole shuffle and not
    // only on the permutation.
    context.accumulator = A;
}

void StreamCipherApply(StreamCipherContext& context, void* buffer, std::size_t count) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    auto& S = context.S;
    // Works on local copies and writes them back at the end, so a later call continues the same
    // stream.
    uint32_t index = context.index;
    uint32_t accumulator = context.accumulator;
    for (std::size_t n = 0; n < count; ++n) {
        ++index;
        const uint8_t x = S[index % 256];
        const uint32_t s = uint32_t{x} + S[x];
        S[index % 256] = S[s % 256];
        S[s % 256] = x;
        // s ranges over 0..510. For example, s = 300 gives t = (300 + 1) % 256 = 45.
        const uint32_t t = (s + s / 256) % 256;
        accumulator += S[t];
        // Only the accumulator's low byte is used, and it keeps growing across bytes.
        bytes[n] ^= static_cast<uint8_t>(accumulator);
    }
    context.index = index;
    context.accumulator = accumulator;
}

// The key is the first 16 bytes of the 256-byte digest of the phrase.
CipherKey DeriveKey(std::string_view phrase) {
    DigestContext context;
    DigestInit(context);
    DigestUpdate(context, phrase.data(), phrase.size());
    CipherKey key;
    DigestFinal(context, key.data(), key.size());
    return key;
}

}  // namespace vantle
