/*
 * Opens a file, recognises PNG by its signature and JPEG by its start marker, and hands the open
 * stream to a decoder that reads it at reduced size into an RgbImage. The PNG path keeps every
 * step-th pixel of every step-th row as libpng streams the rows. The JPEG path lets libjpeg scale
 * by a power-of-two denominator. Both decoders get library errors back by a long jump to their
 * setjmp and start from an Undecodable result. Both destroy their library state before returning
 * and empty the image unless the read succeeded.
 */
#include "display/ReducedImage.h"

#include <png.h>
// jpeglib.h needs the standard types declared before it.
#include <cstddef>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// The memory that the JPEG decoder may take for its own tables, beyond the result: a
// progressive file needs all its coefficients at once and is refused beyond it.
constexpr long kJpegDecoderMemory = 200L * 1024 * 1024;

// Lets unique_ptr close the stream with fclose when ReadReducedImage returns, whichever decoder
// ran.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The smallest step n for which every n-th pixel of every n-th row fits in maxPixels.
long long StepFor(long long width, long long height, long long maxPixels) {
    long long step = 1;
    // Ceiling division counts the kept pixels, because row and column 0 are always kept: for 1000
    // x 800 and maxPixels 100000, step 2 keeps 500 x 400 = 200000 and step 3 keeps 334 x 267 =
    // 89178, so the step is 3.
    while (((width + step - 1) / step) * ((height + step - 1) / step) > maxPixels)
        ++step;
    return step;
}

ImageReadResult ReadReducedPng(std::FILE* file, long long maxPixels, RgbImage& image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return ImageFault::TooLarge;
    png_infop info = png_create_info_struct(png);
    // Kept outside the jump's reach: libpng's errors come back to the setjmp below.
    std::vector<png_byte> row;
    ImageReadResult result = ImageFault::Undecodable;
    // setjmp returns 0 on the way in; a libpng error jumps back here with a nonzero value and
    // skips to the cleanup with the result still Undecodable.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        // A bad checksum in a critical chunk still fails the read; an ancillary chunk with a bad
        // one is dropped with a warning.
        png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_WARN_DISCARD);
        png_init_io(png, file);
        png_read_info(png, info);
        const long long width = png_get_image_width(png, info);
        const long long height = png_get_image_height(png, info);
        // Interlaced rows arrive in several passes, which this single pass of sampling does not
        // handle, so such a file is refused like an oversized one, and the size goes back with the
        // fault.
        if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE ||
            width * height > kMaxReducedPixels) {
            result = ImageReadResult(ImageFault::TooLarge, ImageSize{width, height});
        } else {
            // Red, green and blue of 8 bits whatever the file holds; its alpha is dropped, as
            // the toolkit's reader keeps it apart from the colours.
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_gray_to_rgb(png);
            png_set_strip_alpha(png);
            // The transforms take effect here, so the row size read next is that of 3-byte RGB
            // rows.
            png_read_update_info(png, info);
            row.resize(png_get_rowbytes(png, info));
            const long long step = StepFor(width, height, maxPixels);
            image.width = static_cast<int>((width + step - 1) / step);
            image.height = static_cast<int>((height + step - 1) / step);
            image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
            // Every source row is read, even a skipped one, because libpng delivers rows in order;
            // row y is kept only when it is a multiple of step, and it lands at output row y /
            // step.
            for (long long y = 0; y < height; ++y) {
                png_read_row(png, row.data(), nullptr);
                if (y % step != 0)
                    continue;
                unsigned char* out = &image.rgb[static_cast<size_t>(y / step) * image.width * 3];
                for (long long x = 0; x < image.width; ++x)
                    std::memcpy(out + 3 * x, &row[static_cast<size_t>(3 * x * step)], 3);
            }
            result = ImageReadResult();
        }
    }
    // info is passed only if it was created.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!result.ok())
        image = RgbImage();
    return result;
}

// jpeg_error_mgr comes first, so the decoder's err pointer, which points at it, can be cast back
// to the whole struct in JpegFailed.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool outOfMemory = false;
    // Set before anything can fail after it, read once the decoder failed.
    ImageSize size;
};

// Replaces libjpeg's default error exit, which ends the process. It records whether the failure
// was a memory refusal and jumps back to the setjmp in ReadReducedJpeg.
void JpegFailed(j_common_ptr decoder) {
    auto* errors = reinterpret_cast<JpegErrors*>(decoder->err);
    errors->outOfMemory = errors->manager.msg_code == JERR_OUT_OF_MEMORY ||
                          errors->manager.msg_code == JERR_NO_BACKING_STORE;
    std::longjmp(errors->jump, 1);
}

// Warnings and trace messages are discarded rather than printed.
void JpegQuiet(j_common_ptr) {}

ImageReadResult ReadReducedJpeg(std::FILE* file, long long maxPixels, RgbImage& image) {
    jpeg_decompress_struct decoder;
    JpegErrors errors;
    decoder.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFailed;
    errors.manager.output_message = JpegQuiet;
    ImageReadResult result = ImageFault::Undecodable;
    jpeg_create_decompress(&decoder);
    if (setjmp(errors.jump) == 0) {
        // A file that needs more working memory than this fails with an out-of-memory error, which
        // is reported below as TooLarge.
        decoder.mem->max_memory_to_use = kJpegDecoderMemory;
        jpeg_stdio_src(&decoder, file);
        jpeg_read_header(&decoder, TRUE);
        errors.size = ImageSize{decoder.image_width, decoder.image_height};
        const ImageSize size = errors.size;
        unsigned denominator = 1;
        auto reducedPixels = [&size](long long by) {
            return ((size.width + by - 1) / by) * ((size.height + by - 1) / by);
        };
        // The denominator doubles through 1, 2, 4 and 8 until the scaled size fits: a 4000 x 3000
        // image with maxPixels 1000000 gives 12000000 at 1, 3000000 at 2 and 750000 at 4, so 4.
        while (denominator < 8 && reducedPixels(denominator) > maxPixels)
            denominator *= 2;
        // Even 1/8 may still be too large; CMYK and YCCK files are refused along with those.
        if (reducedPixels(denominator) > maxPixels || size.pixels() > kMaxReducedPixels ||
            decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK) {
            result = ImageReadResult(ImageFault::TooLarge, size);
        } else {
            decoder.scale_num = 1;
            decoder.scale_denom = denominator;
            decoder.out_color_space = JCS_RGB;
            jpeg_start_decompress(&decoder);
            image.width = static_cast<int>(decoder.output_width);
            image.height = static_cast<int>(decoder.output_height);
            image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
            // Each scanline is decoded straight into its row of the result, so no row buffer is
            // needed; output_scanline advances with each call.
            while (decoder.output_scanline < decoder.output_height) {
                JSAMPROW row =
                    &image.rgb[static_cast<size_t>(decoder.output_scanline) * image.width * 3];
                jpeg_read_scanlines(&decoder, &row, 1);
            }
            jpeg_finish_decompress(&decoder);
            result = ImageReadResult();
        }
    } else if (errors.outOfMemory) {
        result = ImageReadResult(ImageFault::TooLarge, errors.size);
    }
    jpeg_destroy_decompress(&decoder);
    if (!result.ok())
        image = RgbImage();
    return result;
}

} // namespace

ImageReadResult ReadReducedImage(const std::string& path, long long maxPixels, RgbImage& image) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return ImageFault::Missing;
    // Up to eight bytes are peeked and the stream is rewound, so each decoder reads the file from
    // its start.
    unsigned char magic[8] = {};
    const size_t got = std::fread(magic, 1, sizeof magic, file.get());
    std::rewind(file.get());
    if (got == sizeof magic && png_sig_cmp(magic, 0, sizeof magic) == 0)
        return ReadReducedPng(file.get(), maxPixels, image);
    // A JPEG stream starts with its start-of-image marker, the bytes FF D8.
    if (got >= 2 && magic[0] == 0xFF && magic[1] == 0xD8)
        return ReadReducedJpeg(file.get(), maxPixels, image);
    return ImageFault::TooLarge;
}
