/*
 * Builds small WAVE files in memory to check that ReadWaveInfo accepts only readable PCM files and
 * reports their duration. It then tests TWavePlayer against a fake SoundOutput that logs each
 * start and stop. The byte helpers compose: Le16 and Le32 write little-endian integers, Chunk
 * prefixes an id and length, Fmt builds the format chunk, and Riff wraps chunks in the RIFF/WAVE
 * header. The player tests cover how play options map to sound flags and what Play returns for
 * empty, missing, invalid and valid names. They also cover how option changes stop a sound and how
 * sync play waits or gives up.
 */
#include "app/ui/wave_player.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <cstdint>

#include "support/temp_dir.h"

namespace vantle {
namespace {

using namespace std::chrono_literals;

// Low byte first: the char casts keep the low eight bits of each shift, so 0x12345678 becomes 78
// 56 34 12.
std::string Le32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}
std::string Le16(uint16_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}

// By default the length written is the body's real size. Passing claimed writes that length
// instead and skips padding, which the cases use for chunks running past the file's end.
std::string Chunk(const std::string& id, const std::string& body, uint32_t claimed = UINT32_MAX) {
    std::string chunk =
        id + Le32(claimed == UINT32_MAX ? static_cast<uint32_t>(body.size()) : claimed) + body;
    // Odd bodies get one zero pad byte, so "abc" takes four bytes after its header.
    if (body.size() % 2 == 1 && claimed == UINT32_MAX) {
        chunk += '\0';
    }
    return chunk;
}

std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    // Bytes per sample frame: mono 16-bit gives 2 and stereo 8-bit also gives 2. The byte-rate
    // field is rate times this.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return Chunk("fmt ",
                 Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits));
}

std::string Riff(const std::string& chunks) {
    // The RIFF size counts the "WAVE" tag and all chunks, but not the first eight bytes.
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// 16-bit mono at 8000 Hz: 16 bytes a millisecond.
std::string Wave(int milliseconds) {
    return Riff(Fmt(1, 1, 8000, 16) +
                Chunk("data", std::string(static_cast<std::size_t>(milliseconds) * 16, '\0')));
}

TEST(ReadWaveInfo, AcceptsOnlyReadablePcmWaves) {
    testing::TempDir dir;
    // 800 bytes at 2 bytes a frame and 8000 frames a second is 400 frames, that is 50 ms, for both
    // the mono 16-bit and stereo 8-bit cases.
    const std::string silence = std::string(800, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
        std::chrono::milliseconds duration;
    };
    // A data chunk claiming more than the file holds is measured by the bytes present (still 50
    // ms), while any other chunk running past the end rejects the file.
    const std::vector<Case> cases = {
        {"16-bit mono", Riff(Fmt(1, 1, 8000, 16) + Chunk("data", silence)), true, 50ms},
        {"8-bit stereo", Riff(Fmt(1, 2, 8000, 8) + Chunk("data", silence)), true, 50ms},
        {"odd chunk before the format",
         Riff(Chunk("LIST", "abc") + Fmt(1, 1, 8000, 16) + Chunk("data", silence)), true, 50ms},
        {"data claims more than the file holds", Riff(Fmt(1, 1, 8000, 16) + Chunk("data", silence, 1 << 30)),
         true, 50ms},
        {"no sound at all", Riff(Fmt(1, 1, 8000, 16) + Chunk("data", "")), true, 0ms},
        {"empty file", "", false, 0ms},
        {"text", "just some text, no wave here at all", false, 0ms},
        {"RIFF but not WAVE", "RIFF" + Le32(4) + "AVI ", false, 0ms},
        {"floating point", Riff(Fmt(3, 1, 8000, 32) + Chunk("data", silence)), false, 0ms},
        {"24-bit", Riff(Fmt(1, 1, 8000, 24) + Chunk("data", silence)), false, 0ms},
        {"zero sample rate", Riff(Fmt(1, 1, 0, 16) + Chunk("data", silence)), false, 0ms},
        {"short format", Riff(Chunk("fmt ", Le16(1) + Le16(1)) + Chunk("data", silence)), false, 0ms},
        {"data before format", Riff(Chunk("data", silence) + Fmt(1, 1, 8000, 16)), false, 0ms},
        {"no data chunk", Riff(Fmt(1, 1, 8000, 16)), false, 0ms},
        {"chunk size past the end", Riff(Chunk("JUNK", "", 1 << 30) + Fmt(1, 1, 8000, 16)), false, 0ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is rewritten for each case.
        const std::string path = dir.File("case.wav");
        testing::TempDir::Write(path, c.bytes);
        const std::optional<WaveInfo> info = ReadWaveInfo(path);
        ASSERT_EQ(info.has_value(), c.valid);
        if (info) {
            EXPECT_EQ(info->duration, c.duration);
        }
    }
    EXPECT_FALSE(ReadWaveInfo(dir.File("missing.wav")));
    // Neither a missing file nor a folder yields info.
    EXPECT_FALSE(ReadWaveInfo(dir.Path()));  // a folder
}

TEST(ReadWaveInfo, TheShippedAlertIsAShortMonoChime) {
    const std::optional<WaveInfo> info = ReadWaveInfo(VANTLE_TEST_DATA "/../../resources/alert.wav");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->bitsPerSample, 16);
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_GT(info->duration, 200ms);
    EXPECT_LT(info->duration, 1000ms);
}

// A sound output that only keeps a log; a sound ends when the test (or the event loop) says so.
struct FakeOutput : SoundOutput {
    std::vector<std::string> log;
    bool playing = false;
    // When set, a started sound ends on the next event-loop pass instead of waiting for Stop.
    bool endBySelf = false;  // the sound ends once the event loop runs

    void Start(const std::string& path, bool loop) override {
        log.push_back(std::string(loop ? "loop " : "start ") + path);
        playing = true;
        if (endBySelf) {
            // The playing check skips the "ended" entry if Stop already ran.
            QTimer::singleShot(0, [this] {
                if (playing) {
                    playing = false;
                    log.push_back("ended");
                }
            });
        }
    }
    void Stop() override {
        log.push_back("stop");
        playing = false;
    }
    bool Playing() const override { return playing; }
};

struct WavePlayerTest : ::testing::Test {
    testing::TempDir dir;
    FakeOutput output;
    TWavePlayer player{output};
    std::string wave = dir.File("ding.wav");

    // A valid 20 ms wave for the player tests.
    void SetUp() override { testing::TempDir::Write(wave, Wave(20)); }
};

TEST_F(WavePlayerTest, OptionsSelectTheSoundFlags) {
    // The tests pin one flag word per option, with poAsync as the default.
    EXPECT_EQ(player.PlayOption(), poAsync);
    EXPECT_EQ(player.SoundFlags(), 0x0003);
    const std::pair<TPlayOption, uint16_t> cases[] = {{poSync, 0x0002}, {poLoop, 0x000B}, {poAsync, 0x0003}};
    for (const auto& [option, flags] : cases) {
        player.SetPlayOption(option);
        EXPECT_EQ(player.PlayOption(), option);
        EXPECT_EQ(player.SoundFlags(), flags);
    }
}

TEST_F(WavePlayerTest, AnEmptyNameReturnsFalseWithoutACall) {
    EXPECT_TRUE(player.FileName().empty());
    // An empty name fails before the output is touched at all.
    EXPECT_FALSE(player.Play());
    EXPECT_TRUE(output.log.empty());
}

TEST_F(WavePlayerTest, AMissingOrInvalidFileIsSilence) {
    testing::TempDir::Write(dir.File("bad.wav"), "RIFF....WAVEnot a wave");
    for (const std::string& name : {dir.File("missing.wav"), dir.File("bad.wav")}) {
        output.log.clear();
        player.SetFileName(name);
        // Play stops the output first and only then rejects the file, so the log holds "stop" and
        // nothing else.
        EXPECT_FALSE(player.Play());
        EXPECT_EQ(output.log, std::vector<std::string>{"stop"});  // nothing started
    }
}

TEST_F(WavePlayerTest, AValidFilePlaysOnceOrInALoop) {
    player.SetFileName(wave);
    EXPECT_TRUE(player.Play());
    EXPECT_EQ(output.log, std::vector<std::string>{"start " + wave});
    EXPECT_TRUE(output.playing);

    player.SetPlayOption(poLoop);
    output.log.clear();
    EXPECT_TRUE(player.Play());
    // poLoop passes loop=true to the output.
    EXPECT_EQ(output.log, std::vector<std::string>{"loop " + wave});
}

TEST_F(WavePlayerTest, ADifferentOptionStopsTheSoundAndTheSameOneDoesNot) {
    player.SetFileName(wave);
    ASSERT_TRUE(player.Play());
    // Re-setting the current option leaves the sound playing, while a different option stops it.
    player.SetPlayOption(poAsync);
    EXPECT_TRUE(output.playing);
    player.SetPlayOption(poLoop);
    EXPECT_FALSE(output.playing);

    ASSERT_TRUE(player.Play());
    player.SetPlayOption(poLoop);
    EXPECT_TRUE(output.playing);
}

TEST_F(WavePlayerTest, StopEndsASoundAnotherPlayerStarted) {
    // Both players share one output, so Stop on either ends what the other started.
    TWavePlayer other(output);
    other.SetFileName(wave);
    other.SetPlayOption(poLoop);
    ASSERT_TRUE(other.Play());
    player.Stop();
    EXPECT_FALSE(output.playing);
}

TEST_F(WavePlayerTest, SyncPlayReturnsOnlyAfterTheSoundEnded) {
    output.endBySelf = true;
    player.SetFileName(wave);
    player.SetPlayOption(poSync);
    output.log.clear();
    EXPECT_TRUE(player.Play());
    output.log.push_back("returned");
    // "ended" comes before "returned", so the sync Play kept the event loop running until the
    // output stopped playing.
    EXPECT_EQ(output.log, (std::vector<std::string>{"start " + wave, "ended", "returned"}));
}

TEST_F(WavePlayerTest, SyncPlayGivesUpOnAnOutputThatNeverEnds) {
    player.SetFileName(wave);
    player.SetPlayOption(poSync);
    // The fake never ends by itself here, so Play waits only this long, still returns true and
    // leaves the sound playing.
    player.SetSyncGrace(10ms);
    EXPECT_TRUE(player.Play());  // returns instead of waiting forever
    EXPECT_TRUE(output.playing);
}

// The real output: with or without an audio device a valid file is played (or silently not)
// and reported as played; a missing one is not.
TEST(ProcessSoundOutput, PlaysTheShippedAlertWithoutBlocking) {
    // A default-built player uses the real output, so this runs with or without an audio device.
    TWavePlayer player;
    player.SetFileName(VANTLE_TEST_DATA "/../../resources/alert.wav");
    player.SetPlayOption(poSync);
    EXPECT_TRUE(player.Play());
    player.SetFileName(VANTLE_TEST_DATA "/no-such.wav");
    EXPECT_FALSE(player.Play());
}

}  // namespace
}  // namespace vantle
