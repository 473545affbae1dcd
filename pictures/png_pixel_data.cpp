/*
 * Packs raw sample rows into a PNG in memory with libpng, then splits that file again and keeps
 * just its IHDR and IDAT chunks. compressPngRows owns the libpng structs and the row pointers,
 * while writeRows makes the encoding calls that can fail. The write and error callbacks share one
 * PngWrite: output is appended to its array, and an error leaves its text there before jumping
 * back into writeRows.
 */
#include "pictures/png_pixel_data.h"

#include <png.h>

#include <cstdio>

namespace tintora {
namespace {

// What libpng's callbacks share with the steps below. An error leaves by longjmp, which runs no
// destructors, so the written bytes live outside the jumping function.
struct PngWrite {
    QByteArray* out;
    char error[200];
};

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* write = static_cast<PngWrite*>(png_get_io_ptr(png));
    write->out->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

// With a null flush callback libpng would use its default, which treats the io pointer as a FILE.
void flushNothing(png_structp) {}

void onError(png_structp png, png_const_charp message)
{
    auto* write = static_cast<PngWrite*>(png_get_error_ptr(png));
    // Longer messages are cut to 199 characters and a terminator. libpng requires that this
    // handler does not return, hence the jump.
    std::snprintf(write->error, sizeof write->error, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

bool writeRows(png_structp png, png_infop info, const PngRows* rows, png_bytepp rowPointers)
{
    // An error in the calls below returns here with a nonzero value; the structs are left for the
    // caller to destroy.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const PngHeader& h = rows->header;
    png_set_IHDR(png, info, static_cast<png_uint_32>(h.width), static_cast<png_uint_32>(h.height), h.bitDepth,
                 h.colorType, h.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rowPointers);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

Result<PngPixelChunks, QString> compressPngRows(const PngRows& rows)
{
    QByteArray file;
    PngWrite write{&file, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &write, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return QStringLiteral("out of memory");
    }
    png_set_write_fn(png, &write, writeBytes, flushNothing);
    // Held here and not in writeRows, so that its destructor still runs after a jump.
    std::vector<png_bytep> rowPointers(static_cast<std::size_t>(rows.header.height));
    for (std::size_t y = 0; y < rowPointers.size(); ++y) {
        rowPointers[y] = const_cast<png_bytep>(rows.bytes.data() + y * rows.rowBytes);
    }
    const bool written = writeRows(png, info, &rows, rowPointers.data());
    png_destroy_write_struct(&png, &info);
    if (!written) {
        return QString::fromUtf8(write.error);
    }
    const auto chunks = pngChunks(file);
    if (!chunks) {
        return chunks.fault();
    }
    PngPixelChunks out;
    for (const PngChunk& chunk : *chunks) {
        const QByteArray whole = file.mid(chunk.offset, chunk.endOffset() - chunk.offset);
        if (chunk.type == "IHDR") {
            out.header = whole;
        } else if (chunk.type == "IDAT") {
            out.pixelData += whole;
        }
    }
    return out;
}

}  // namespace tintora
