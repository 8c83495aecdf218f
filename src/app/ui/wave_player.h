#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vantle {

// What a wave file holds, read from its RIFF chunks.
struct WaveInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    uint64_t dataBytes = 0;  // sound bytes actually present in the file
    std::chrono::milliseconds duration{0};
};

// Reads a wave file's format: a readable RIFF/WAVE file with a PCM "fmt " chunk (8, 16 or
// 32 bits) followed by a "data" chunk. Anything else, the file missing included, gives nothing.
std::optional<WaveInfo> ReadWaveInfo(const std::string& path);

// The process's one sound: starting a sound replaces the one playing, as the platform's
// simple sound call does. Players share it, so Stop on one ends what another started.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts a wave file that ReadWaveInfo accepted, replacing whatever plays.
    virtual void Start(const std::string& path, bool loop) = 0;
    virtual void Stop() = 0;
    virtual bool Playing() const = 0;
};

// The process-wide output on Qt Multimedia; without an audio device it stays silent.
SoundOutput& ProcessSoundOutput();

enum TPlayOption { poAsync = 0, poSync = 1, poLoop = 2 };

// Plays one wave file named by FileName.
class TWavePlayer {
public:
    // Sound flags, with the values of the Windows sound call they stand for.
    static constexpr uint16_t kSndSync = 0x0000;
    static constexpr uint16_t kSndAsync = 0x0001;
    static constexpr uint16_t kSndNoDefault = 0x0002;
    static constexpr uint16_t kSndLoop = 0x0008;

    explicit TWavePlayer(SoundOutput& output = ProcessSoundOutput());

    const std::string& FileName() const { return m_fileName; }
    void SetFileName(const std::string& fileName);

    TPlayOption PlayOption() const { return m_playOption; }
    // A different option stops whatever sound plays; the same one changes nothing.
    void SetPlayOption(TPlayOption option);
    uint16_t SoundFlags() const { return m_flags; }

    // False without a sound for an empty FileName or a file that is missing, unreadable or not
    // a PCM wave. With poSync it returns when the sound has ended, letting the UI run meanwhile.
    bool Play();
    // Ends whatever sound the process plays, whichever player started it.
    void Stop();

    // How long a synchronous Play waits past the file's own length before giving up on an
    // output that never reports the end.
    void SetSyncGrace(std::chrono::milliseconds grace) { m_syncGrace = grace; }

private:
    void WaitUntilEnded(std::chrono::milliseconds duration);

    SoundOutput& m_output;
    std::string m_fileName;
    TPlayOption m_playOption = poAsync;
    uint16_t m_flags = kSndAsync | kSndNoDefault;
    std::chrono::milliseconds m_syncGrace{2000};
};

}  // namespace vantle
