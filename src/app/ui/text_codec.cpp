/*
 * Turns stored bytes into display text. It finds the longest valid UTF-8 prefix and decodes
 * everything as UTF-8 when that prefix covers the whole input. When the only fault is a sequence
 * cut off at the end, it drops just that tail. Any other input is decoded as Windows-1252, or as
 * Latin-1 when that codec is missing or reports an error. QStringToBytes always writes UTF-8.
 */
#include "app/ui/text_codec.h"

#include <QStringDecoder>

namespace vantle {
namespace {

// Length of the valid UTF-8 prefix; sets cutAtEnd when the only fault is an unfinished sequence
// at the very end.
std::size_t ValidUtf8Prefix(const std::string& s, bool& cutAtEnd) {
    cutAtEnd = false;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        unsigned min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2, min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3, min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4, min = 0x10000;
        } else {
            return i;
        }
        // The mask keeps the lead byte's payload bits: for a 3-byte lead, 0xFF >> 4 gives 0x0F.
        unsigned cp = c & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len; ++k) {
            if (i + k >= s.size()) {
                cutAtEnd = true;
                return i;
            }
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return i;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values past U+10FFFF and
        // surrogate halves.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return i;
        }
        i += len;
    }
    return i;
}

QString Windows1252(const std::string& bytes) {
    QStringDecoder decoder("windows-1252");
    if (decoder.isValid()) {
        QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        if (!decoder.hasError()) {
            return text;
        }
    }
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

QString BytesToQString(const std::string& bytes) {
    bool cutAtEnd = false;
    const std::size_t valid = ValidUtf8Prefix(bytes, cutAtEnd);
    if (valid == bytes.size()) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    // Example: "caf" followed by a lone 0xC3 yields "caf". A string that is nothing but a cut
    // sequence has valid == 0 and goes to Windows-1252 instead of becoming empty.
    if (cutAtEnd && valid > 0) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(valid));
    }
    return Windows1252(bytes);
}

std::string QStringToBytes(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace vantle
