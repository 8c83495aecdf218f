/*
 * Tests the cipher primitives with fixed vectors. They cover a digest built on a 256-byte state
 * (init, update in pieces, final of any size), key derivation from a pass phrase, two word-mixing
 * functions, a 16-byte block cipher whose round count is clamped, and a byte stream cipher that
 * swaps entries of a permutation. Some tests trace the stream cipher by hand from an identity
 * state, so each swap and each output byte can be checked against the working shown in comments.
 */
#include "accounts/lb_cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

namespace vantle {
namespace {

using Bytes = std::vector<uint8_t>;

// Runs init, one update and a final of the given size into a buffer prefilled with 0xEE, so bytes
// that DigestFinal does not write stay visible. The default size is 16 bytes.
Bytes Digest(std::string_view input, std::size_t size = 16) {
    DigestContext context;
    DigestInit(context);
    DigestUpdate(context, input.data(), input.size());
    Bytes out(size, 0xEE);
    DigestFinal(context, out.data(), size);
    return out;
}

TEST(LbCipher, DigestInitStartsFromPiAndTheFixedKey) {
    DigestContext context;
    // Nonzero positions set before init check that DigestInit resets them rather than relying on
    // how the context was constructed.
    context.position = 9;
    context.keyPosition = 3;
    DigestInit(context);
    EXPECT_EQ(context.position, 0u);
    EXPECT_EQ(context.keyPosition, 0u);
    EXPECT_EQ(Bytes(context.state.begin(), context.state.begin() + 16),
              (Bytes{0x24, 0x3F, 0x6A, 0x88, 0x85, 0xA3, 0x08, 0xD3, 0x13, 0x19, 0x8A, 0x2E, 0x03, 0x70, 0x73,
                     0x44}));
    EXPECT_EQ(Bytes(context.state.end() - 4, context.state.end()), (Bytes{0x7C, 0x72, 0xE9, 0x93}));
    // Every byte of the key must be 0x55 after init.
    EXPECT_TRUE(std::all_of(context.key.begin(), context.key.end(), [](uint8_t b) { return b == 0x55; }));
}

// "abc" is the published vector; the others were worked out with a separate implementation. Five
// bytes leave three padding bytes to absorb, eight leave a whole group of eight.
TEST(LbCipher, DigestVectors) {
    const struct {
        std::string_view input;
        Bytes digest;
    } cases[] = {
        {"abc",
         {0x2A, 0xA1, 0x7B, 0xAA, 0x76, 0xA4, 0xC4, 0xCD, 0x4B, 0x73, 0xA5, 0xF9, 0x34, 0xB4, 0xCC, 0x1A}},
        {"",
         {0x0B, 0xD1, 0x32, 0xAA, 0x83, 0x1C, 0x56, 0xAC, 0x1F, 0x92, 0xE6, 0x10, 0x84, 0xA3, 0x42, 0xD2}},
        {"abcde",
         {0x7E, 0x0E, 0x90, 0x3E, 0x7E, 0x11, 0xB7, 0xCE, 0xE0, 0x04, 0x9F, 0x13, 0xBC, 0x1A, 0xA6, 0xDC}},
        {"abcdefgh",
         {0x0C, 0xB7, 0x4F, 0xF7, 0x3A, 0x8F, 0x99, 0xB2, 0x1D, 0xEE, 0x99, 0xF6, 0xC9, 0x75, 0x40, 0xDA}},
    };
    // On failure the input is printed in quotes, so the empty case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(Digest(c.input), c.digest) << '"' << c.input << '"';
}

TEST(LbCipher, DigestUpdateInPiecesEqualsOneUpdate) {
    std::string input(600, '\0');  // wraps the 256-byte state twice
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<char>(i * 7 + 3);
    DigestContext context;
    DigestInit(context);
    // The piece sizes run 1, 2, ..., 13, then back to 1, because step becomes step % 13 + 1. The
    // min clips the last piece, so pieces split at many offsets, and the context must carry
    // partial input across calls.
    for (std::size_t at = 0, step = 1; at < input.size(); at += step, step = step % 13 + 1)
        DigestUpdate(context, input.data() + at, std::min(step, input.size() - at));
    Bytes pieces(16);
    DigestFinal(context, pieces.data(), pieces.size());
    EXPECT_EQ(pieces, Digest(input));
}

TEST(LbCipher, DigestFinalWritesAtMostTheStateAndOnlyWhatIsAsked) {
    // Asks for 300 bytes: the first 16 must equal the 16-byte digest, and bytes 256 to 299 must
    // stay 0xEE, so final writes at most 256 bytes.
    const Bytes full = Digest("abc", 300);
    EXPECT_EQ(Bytes(full.begin(), full.begin() + 16), Digest("abc"));
    EXPECT_TRUE(std::all_of(full.begin() + 256, full.end(), [](uint8_t b) { return b == 0xEE; }));
    const Bytes four = Digest("abc", 4);
    // A 4-byte request returns the first 4 bytes of the full output, so the size asked for only
    // picks a prefix.
    EXPECT_EQ(four, Bytes(full.begin(), full.begin() + 4));
}

TEST(LbCipher, DeriveKeyOfThePassPhrase) {
    // The expected 16 bytes pin the exact output of DeriveKey for this phrase.
    const CipherKey key = DeriveKey("q7kUra m2tevNo d41xiPU");
    EXPECT_EQ(Bytes(key.begin(), key.end()), (Bytes{0xE0, 0x27, 0xEA, 0x00, 0x8D, 0x63, 0x0C, 0x25, 0xD1,
                                                    0xA8, 0xE8, 0x8E, 0x77, 0x35, 0xDA, 0x18}));
}

TEST(LbCipher, MixEightIsIsaacsMix) {
    // ISAAC's published start words: the golden ratio mixed four times.
    std::array<uint32_t, 8> v;
    v.fill(0x9E3779B9u);
    for (int i = 0; i < 4; ++i)
        MixEight(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    // After four rounds of MixEight, all eight words must match the expected values.
    EXPECT_EQ(v, (std::array<uint32_t, 8>{0x1367DF5A, 0x95D90059, 0xC3163E4B, 0x0F421AD8, 0xD92A4A78,
                                          0xA51A3C49, 0xC4EFEA1B, 0x30609119}));
}

TEST(LbCipher, MixQuadVectors) {
    const struct {
        std::array<uint32_t, 4> in, out;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{1, 2, 3, 4}, {0x03F37DC9, 0xF96D90F7, 0xFCF0EB44, 0xC9E4E3BB}},
        {{0xFFFFFFFF, 0x80000000, 0x7FFFFFFF, 0xDEADBEEF}, {0x61662D01, 0x81D87189, 0xFD0F7D1A, 0x8FE0C640}},
    };
    for (const auto& c : cases) {
        std::array<uint32_t, 4> v = c.in;
        MixQuad(v[0], v[1], v[2], v[3]);
        EXPECT_EQ(v, c.out) << std::hex << c.in[0];
    }
}

// Key byte i holds i, which gives every block-cipher case the same known key.
CipherKey CountingKey() {
    CipherKey key;
    std::iota(key.begin(), key.end(), uint8_t{0});
    return key;
}

TEST(LbCipher, BlockCipherEncryptsAndTheReversedSubkeysDecipher) {
    const struct {
        int32_t rounds;
        std::array<uint8_t, 16> cipher;
    } cases[] = {
        {8, {0x02, 0x69, 0x92, 0x0C, 0x56, 0xAF, 0xF2, 0x02, 0xB7, 0x74, 0xAF, 0x81, 0x43, 0x7B, 0x63, 0x2B}},
        {2, {0x57, 0x8F, 0x64, 0x97, 0x90, 0x30, 0xC7, 0x48, 0x92, 0x29, 0x3B, 0xA4, 0x0F, 0x38, 0xC7, 0xA0}},
        {4, {0x57, 0x8F, 0x64, 0x97, 0x90, 0x30, 0xC7, 0x48, 0x92, 0x29, 0x3B, 0xA4, 0x0F, 0x38, 0xC7, 0xA0}},
        {99,
         {0xF2, 0x93, 0x20, 0x49, 0x7F, 0x8F, 0x31, 0xEE, 0x93, 0x1D, 0x81, 0x7E, 0x0E, 0x65, 0xFD, 0xDB}},
    };
    for (const auto& c : cases) {
        BlockCipherContext encipher, decipher;
        BlockCipherInit(CountingKey(), encipher, c.rounds, true);
        // The decrypt context uses the same key with the false flag, and it is run through
        // BlockCipherEncrypt as well; applying it to the ciphertext must restore the zero block.
        BlockCipherInit(CountingKey(), decipher, c.rounds, false);
        // Rounds are clamped to the range 4 to 16: 2 becomes 4, which is why the 2 and 4 cases
        // share a ciphertext, and 99 becomes 16.
        EXPECT_EQ(encipher.rounds, static_cast<uint32_t>(std::clamp(c.rounds, 4, 16)));
        std::array<uint8_t, 16> block{};
        BlockCipherEncrypt(encipher, block);
        EXPECT_EQ(block, c.cipher) << "rounds " << c.rounds;
        BlockCipherEncrypt(decipher, block);
        EXPECT_EQ(block, (std::array<uint8_t, 16>{})) << "rounds " << c.rounds;
    }
}

// Worked by hand from a context with S the identity, so each step can be followed on paper.
TEST(LbCipher, StreamCipherApplyStepByStep) {
    StreamCipherContext context;
    // S starts as the identity, with index and accumulator at zero, so the steps in the comments
    // below can be followed from known values.
    std::iota(context.S.begin(), context.S.end(), uint8_t{0});
    context.index = 0;
    context.accumulator = 0;
    // Byte 1: x = S[1] = 1, s = 2, S[1] = 2, S[2] = 1, t = 2, acc = 1.
    // Byte 2: x = S[2] = 1, s = 1 + S[1] = 3, S[2] = 3, S[3] = 1, t = 3, acc = 2.
    // Byte 3: x = S[3] = 1, s = 3, S[3] = S[3] = 1, t = 3, acc = 3.
    uint8_t buffer[3] = {0x00, 0xF0, 0xFF};
    StreamCipherApply(context, buffer, 3);
    EXPECT_EQ(buffer[0], 0x01);
    EXPECT_EQ(buffer[1], 0xF2);
    EXPECT_EQ(buffer[2], 0xFC);
    // The index counts the bytes processed, and the accumulator ends at the value from the last
    // step.
    EXPECT_EQ(context.index, 3u);
    EXPECT_EQ(context.accumulator, 3u);
    EXPECT_EQ(context.S[1], 2);
    EXPECT_EQ(context.S[2], 3);
    EXPECT_EQ(context.S[3], 1);
}

TEST(LbCipher, StreamCipherApplyCarriesAboveOneByteAndWrapsTheAccumulator) {
    StreamCipherContext context;
    std::iota(context.S.begin(), context.S.end(), uint8_t{0});
    // The three entries chain so that the step's sum reaches 300, above one byte, while the
    // accumulator starts at its largest 32-bit value.
    context.S[1] = 200;
    context.S[200] = 100;
    context.S[100] = 1;
    context.accumulator = 0xFFFFFFFFu;
    // x = 200, s = 300, S[1] = S[44] = 44, S[44] = 200, t = (300 + 1) mod 256 = 45, acc = 44.
    uint8_t byte = 0;
    StreamCipherApply(context, &byte, 1);
    EXPECT_EQ(byte, 44);
    EXPECT_EQ(context.accumulator, 44u);
    EXPECT_EQ(context.S[1], 44);
    EXPECT_EQ(context.S[44], 200);
}

TEST(LbCipher, StreamCipherInitKeepsTheWholeSumAndAPermutation) {
    const uint8_t key[] = {'K', 'e', 'y'};
    StreamCipherContext context;
    StreamCipherInit(key, sizeof key, context);
    EXPECT_EQ(context.index, 0u);
    // After init the accumulator keeps the whole sum of its steps, not a value reduced to one
    // byte.
    EXPECT_EQ(context.accumulator, 0x00028CA5u);  // not reduced to a byte
    EXPECT_EQ((Bytes{context.S[0], context.S[1], context.S[2], context.S[3]}), (Bytes{94, 6, 188, 117}));
    // Sorting S must give 0 to 255 in order, so init leaves S a permutation with no value lost or
    // repeated.
    std::array<uint8_t, 256> sorted = context.S;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i);

    // Applying the cipher to zero bytes exposes the raw key stream that follows init.
    Bytes stream(16, 0);
    StreamCipherApply(context, stream.data(), stream.size());
    EXPECT_EQ(stream, (Bytes{0xAB, 0xE0, 0xFC, 0x3A, 0x0E, 0xF9, 0x38, 0x65, 0x00, 0xC9, 0xE7, 0x83, 0xE3,
                             0xA7, 0x7C, 0x5C}));

    StreamCipherContext empty;
    // A key of zero length is refused with std::invalid_argument.
    EXPECT_THROW(StreamCipherInit(key, 0, empty), std::invalid_argument);
}

}  // namespace
}  // namespace vantle
