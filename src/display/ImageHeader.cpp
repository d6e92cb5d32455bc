#include "display/ImageHeader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool ReadBytes(std::istream& in, unsigned char* bytes, std::size_t count) {
    in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
}

uint32_t BigEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

uint32_t LittleEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

std::optional<ImageSize> Sized(long long width, long long height) {
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return ImageSize{width, height};
}

// The first chunk, IHDR, follows the 8-byte signature: length, type, width, height.
std::optional<ImageSize> PngSize(std::istream& in) {
    std::array<unsigned char, 16> rest;
    if (!ReadBytes(in, rest.data(), rest.size()) ||
        std::string(rest.begin() + 4, rest.begin() + 8) != "IHDR")
        return std::nullopt;
    return Sized(BigEndian(&rest[8], 4), BigEndian(&rest[12], 4));
}

// Segments follow the start-of-image marker until a start-of-frame, which holds the height
// and the width; markers of other kinds carry their own length.
std::optional<ImageSize> JpegSize(std::istream& in) {
    for (;;) {
        unsigned char marker[2];
        if (!ReadBytes(in, marker, 1) || marker[0] != 0xFF)
            return std::nullopt;
        do {
            if (!ReadBytes(in, marker + 1, 1))
                return std::nullopt;
        } while (marker[1] == 0xFF); // fill bytes
        const unsigned char kind = marker[1];
        if (kind == 0x01 || (kind >= 0xD0 && kind <= 0xD8))
            continue; // markers without a length
        unsigned char length[2];
        if (!ReadBytes(in, length, 2))
            return std::nullopt;
        const uint32_t segment = BigEndian(length, 2);
        if (segment < 2)
            return std::nullopt;
        const bool startOfFrame =
            kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
        if (startOfFrame) {
            unsigned char frame[5];
            if (!ReadBytes(in, frame, 5))
                return std::nullopt;
            return Sized(BigEndian(&frame[3], 2), BigEndian(&frame[1], 2));
        }
        if (!in.seekg(segment - 2, std::ios::cur))
            return std::nullopt;
    }
}

// The logical screen after the 6-byte signature bounds every frame of the file.
std::optional<ImageSize> GifSize(std::istream& in) {
    unsigned char screen[4];
    if (!ReadBytes(in, screen, 4))
        return std::nullopt;
    return Sized(LittleEndian(screen, 2), LittleEndian(screen + 2, 2));
}

// The file header (14 bytes), then the info header's size, width and height; a negative
// height stands for rows from the top. The oldest header, of 12 bytes, holds 16-bit sides.
std::optional<ImageSize> BmpSize(std::istream& in) {
    unsigned char header[16]; // the file header after its signature, and the info's size
    if (!ReadBytes(in, header, sizeof header))
        return std::nullopt;
    unsigned char sides[8];
    const bool oldest = LittleEndian(header + 12, 4) == 12;
    if (!ReadBytes(in, sides, oldest ? 4 : 8))
        return std::nullopt;
    if (oldest)
        return Sized(LittleEndian(sides, 2), LittleEndian(sides + 2, 2));
    const auto width = static_cast<int32_t>(LittleEndian(sides, 4));
    const auto height = static_cast<int32_t>(LittleEndian(sides + 4, 4));
    return Sized(width, std::llabs(static_cast<long long>(height)));
}

// Two numbers after the magic, between blanks and comments.
std::optional<ImageSize> PnmSize(std::istream& in) {
    long long sides[2];
    for (long long& side : sides) {
        int c = in.get();
        while (c != EOF && (std::isspace(c) || c == '#')) {
            if (c == '#')
                while (c != EOF && c != '\n')
                    c = in.get();
            c = in.get();
        }
        if (c == EOF || !std::isdigit(c))
            return std::nullopt;
        side = 0;
        while (c != EOF && std::isdigit(c) && side < (1LL << 40)) {
            side = side * 10 + (c - '0');
            c = in.get();
        }
    }
    return Sized(sides[0], sides[1]);
}

// The first image file directory, after the byte order and the magic 42, holds the width (tag
// 256) and the height (tag 257), each a short or a long.
std::optional<ImageSize> TiffSize(std::istream& in, bool bigEndian) {
    auto number = [bigEndian](const unsigned char* bytes, int count) {
        return bigEndian ? BigEndian(bytes, count) : LittleEndian(bytes, count);
    };
    unsigned char offset[4], count[2];
    if (!ReadBytes(in, offset, 4) || !in.seekg(number(offset, 4)) || !ReadBytes(in, count, 2))
        return std::nullopt;
    long long width = 0, height = 0;
    for (uint32_t entry = 0, entries = number(count, 2); entry < entries; ++entry) {
        unsigned char field[12];
        if (!ReadBytes(in, field, sizeof field))
            return std::nullopt;
        const uint32_t tag = number(field, 2), type = number(field + 2, 2);
        if ((tag != 256 && tag != 257) || (type != 3 && type != 4))
            continue;
        const uint32_t value = type == 3 ? number(field + 8, 2) : number(field + 8, 4);
        (tag == 256 ? width : height) = value;
    }
    return Sized(width, height);
}

} // namespace

std::optional<ImageSize> ReadImageHeaderSize(std::istream& in) {
    unsigned char magic[8] = {};
    if (!ReadBytes(in, magic, 2))
        return std::nullopt;
    if (magic[0] == 0xFF && magic[1] == 0xD8)
        return JpegSize(in);
    if (magic[0] == 'B' && magic[1] == 'M')
        return BmpSize(in);
    if (magic[0] == 'P' && magic[1] >= '1' && magic[1] <= '6')
        return PnmSize(in);
    if (!ReadBytes(in, magic + 2, 2))
        return std::nullopt;
    if (std::equal(magic, magic + 4, "II*\0") || std::equal(magic, magic + 4, "MM\0*"))
        return TiffSize(in, magic[0] == 'M');
    if (!ReadBytes(in, magic + 4, 2))
        return std::nullopt;
    const std::string six(magic, magic + 6);
    if (six == "GIF87a" || six == "GIF89a")
        return GifSize(in);
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!ReadBytes(in, magic + 6, 2) || !std::equal(magic, magic + 8, kPng))
        return std::nullopt;
    return PngSize(in);
}
