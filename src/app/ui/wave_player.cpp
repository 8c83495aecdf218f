#include "app/ui/wave_player.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <cstring>
#include <fstream>
#include <memory>

namespace vantle {
namespace {

uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool ReadBytes(std::ifstream& in, unsigned char* buffer, std::streamsize count) {
    in.read(reinterpret_cast<char*>(buffer), count);
    return in.gcount() == count;
}

// Qt Multimedia's sound effect, one at a time for the whole process.
class QtSoundOutput : public QObject, public SoundOutput {
public:
    using QObject::QObject;

    void Start(const std::string& path, bool loop) override {
        Stop();
        // No device: stay silent rather than leave an effect that reports playing forever.
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            return;
        }
        m_effect = std::make_unique<QSoundEffect>();
        m_effect->setSource(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
        m_effect->setLoopCount(loop ? QSoundEffect::Infinite : 1);
        m_effect->play();
    }

    void Stop() override {
        if (m_effect) {
            m_effect->stop();
            m_effect.reset();
        }
    }

    bool Playing() const override {
        return m_effect && m_effect->status() != QSoundEffect::Error && m_effect->isPlaying();
    }

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

}  // namespace

std::optional<WaveInfo> ReadWaveInfo(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0, std::ios::beg);
    if (fileSize < 12) {
        return std::nullopt;
    }

    unsigned char head[12];
    if (!ReadBytes(in, head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }

    std::optional<WaveInfo> info;
    int blockAlign = 0;
    std::streamoff pos = 12;
    while (pos + 8 <= fileSize) {
        unsigned char chunk[8];
        in.seekg(pos);
        if (!ReadBytes(in, chunk, 8)) {
            return std::nullopt;
        }
        const uint32_t size = Le32(chunk + 4);
        const std::streamoff body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !ReadBytes(in, fmt, 16)) {
                return std::nullopt;
            }
            const int tag = Le16(fmt);
            const int channels = Le16(fmt + 2);
            const uint32_t rate = Le32(fmt + 4);
            blockAlign = Le16(fmt + 12);
            const int bits = Le16(fmt + 14);
            // Plain PCM in the sample sizes the Qt decoder plays.
            if (tag != 1 || channels < 1 || rate == 0 || rate > 1'000'000 ||
                (bits != 8 && bits != 16 && bits != 32) || blockAlign != channels * bits / 8) {
                return std::nullopt;
            }
            info = WaveInfo{channels, static_cast<int>(rate), bits, 0, {}};
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!info) {
                return std::nullopt;  // sound before its format
            }
            // A header may claim more than the file holds (or "unknown"): count what is there.
            info->dataBytes = std::min<uint64_t>(size, static_cast<uint64_t>(fileSize - body));
            const uint64_t frames = info->dataBytes / static_cast<uint64_t>(blockAlign);
            info->duration =
                std::chrono::milliseconds((frames * 1000 + static_cast<uint64_t>(info->sampleRate) - 1) /
                                          static_cast<uint64_t>(info->sampleRate));
            return info;
        }
        pos = body + static_cast<std::streamoff>(size) + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

SoundOutput& ProcessSoundOutput() {
    // Owned by the application object so it goes before Qt Multimedia does.
    static QPointer<QtSoundOutput> output;
    if (output.isNull()) {
        output = new QtSoundOutput(QCoreApplication::instance());
    }
    return *output;
}

TWavePlayer::TWavePlayer(SoundOutput& output) : m_output(output) {}

void TWavePlayer::SetFileName(const std::string& fileName) {
    m_fileName = fileName;
}

void TWavePlayer::SetPlayOption(TPlayOption option) {
    if (option == m_playOption) {
        return;
    }
    Stop();
    switch (option) {
        case poAsync:
            m_flags = kSndAsync | kSndNoDefault;
            break;
        case poSync:
            m_flags = kSndSync | kSndNoDefault;
            break;
        case poLoop:
            m_flags = kSndAsync | kSndNoDefault | kSndLoop;
            break;
    }
    m_playOption = option;
}

bool TWavePlayer::Play() {
    if (m_fileName.empty()) {
        return false;
    }
    const std::optional<WaveInfo> info = ReadWaveInfo(m_fileName);
    if (!info) {
        // No default sound: a file that cannot be played is silence, and ends any sound playing.
        m_output.Stop();
        return false;
    }
    m_output.Start(m_fileName, (m_flags & kSndLoop) != 0);
    if ((m_flags & kSndAsync) == 0) {
        WaitUntilEnded(info->duration);
    }
    return true;
}

void TWavePlayer::Stop() {
    m_output.Stop();
}

// Lets the UI run while the sound plays; returns when the output reports the end (also when
// another Play replaced the sound or Stop ended it) or, at the latest, a grace after its length.
void TWavePlayer::WaitUntilEnded(std::chrono::milliseconds duration) {
    if (!m_output.Playing()) {
        return;
    }
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!m_output.Playing()) {
            loop.quit();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    deadline.start(duration + m_syncGrace);
    loop.exec();
}

}  // namespace vantle
