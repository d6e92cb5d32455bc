/*
 * Writes 8-bit grey PNG files for tests without holding the image in memory. WriteStart puts down
 * the signature and the IHDR chunk. WritePngHeader follows it with an empty IDAT and IEND.
 * WriteGreyPng streams each row through zlib's deflate and flushes the compressed bytes into IDAT
 * chunks as they pile up. Every chunk goes through WriteChunk, which frames it with its length and
 * CRC.
 */
#include "support/BlankPng.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// Most significant byte first, as PNG stores its integers: 0x01020304 goes out as 01 02 03 04.
void PutBigEndian(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

void WriteChunk(std::ofstream& out, const char* type, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> chunk;
    PutBigEndian(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, hence the first four bytes are
    // skipped.
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    PutBigEndian(chunk, static_cast<uint32_t>(crc));
    out.write(reinterpret_cast<const char*>(chunk.data()),
              static_cast<std::streamsize>(chunk.size()));
}

// The signature and the header chunk of an 8-bit grey image.
void WriteStart(std::ofstream& out, int width, int height, bool interlaced) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.write(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    std::vector<unsigned char> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    // Bit depth 8, colour type 0 (grey), compression 0, filter 0, then the interlace method.
    header.insert(header.end(), {8, 0, 0, 0, static_cast<unsigned char>(interlaced ? 1 : 0)});
    WriteChunk(out, "IHDR", header);
}

} // namespace

bool WritePngHeader(const std::string& path, int width, int height, bool interlaced) {
    std::ofstream out(path, std::ios::binary);
    WriteStart(out, width, height, interlaced);
    WriteChunk(out, "IDAT", {});
    WriteChunk(out, "IEND", {});
    // The stream's state after the flush tells whether every write succeeded.
    return static_cast<bool>(out.flush());
}

bool WriteGreyPng(const std::string& path, int width, int height,
                  const std::function<unsigned char(int x, int y)>& grey) {
    std::ofstream out(path, std::ios::binary);
    WriteStart(out, width, height, false);

    // Zero-initialised, so the allocator fields are null and zlib uses its own.
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        return false;
    // Each row: filter type 0, then one zero byte a pixel.
    std::vector<unsigned char> row(static_cast<size_t>(width) + 1, 0);
    std::vector<unsigned char> compressed(1 << 16);
    std::vector<unsigned char> data;
    // One pass more than there are rows: at y == height no input is given, only Z_FINISH to end
    // the stream.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        // Without grey the row keeps the zeros it was made with, so every pixel is black.
        if (grey && !last)
            for (int x = 0; x < width; ++x)
                row[static_cast<size_t>(x) + 1] = grey(x, y);
        stream.next_in = last ? nullptr : row.data();
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // Deflate is called again while it fills the whole 64 KB output buffer, since a full
        // buffer means more output may be pending.
        do {
            stream.next_out = compressed.data();
            stream.avail_out = static_cast<uInt>(compressed.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            data.insert(data.end(), compressed.data(),
                        compressed.data() + (compressed.size() - stream.avail_out));
        } while (stream.avail_out == 0);
        // One chunk per megabyte keeps the buffer small.
        if (data.size() > (1u << 20) || (last && !data.empty())) {
            WriteChunk(out, "IDAT", data);
            data.clear();
        }
    }
    deflateEnd(&stream);
    WriteChunk(out, "IEND", {});
    return static_cast<bool>(out.flush());
}
