/*
 * Decodes a PNG from a file descriptor a few rows at a time through libpng. open() sets up a
 * Decoder, whose address libpng hands back to readBytes and onError; read() then goes on from the
 * row where the last call stopped. readBytes hashes each piece of the file as it arrives, and
 * stillAsTaken() reads the same stretch again to compare. A libpng error jumps back into
 * readHeader or readRows, and the text left in Decoder::error becomes the fault.
 */
#include "pictures/png_file_rows.h"

#include <QHashFunctions>

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace tintora {

namespace {

// The file is taken in pieces of this size, so that libpng's many small reads cost no system call each.
constexpr std::size_t PieceBytes = std::size_t{1} << 20;

}  // namespace

// What libpng's callbacks share. An error leaves a step by longjmp, which runs no destructors,
// so every step below holds nothing that needs one.
struct PngFileRows::Decoder {
    int fd = -1;
    std::int64_t filePos = 0;
    std::vector<unsigned char> piece = std::vector<unsigned char>(PieceBytes);
    std::size_t pieceSize = 0;
    // Equal to pieceSize when the piece is used up, as at the start, so the first read fetches
    // one.
    std::size_t piecePos = 0;
    std::size_t hash = 0;  // of every piece taken, in order
    char error[200] = {};
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~Decoder() { png_destroy_read_struct(&png, &info, nullptr); }
};

namespace {

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* d = static_cast<PngFileRows::Decoder*>(png_get_io_ptr(png));
    while (length > 0) {
        if (d->piecePos == d->pieceSize) {
            ssize_t n = -1;
            do {
                n = ::pread(d->fd, d->piece.data(), d->piece.size(), d->filePos);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) {
                png_error(png, n == 0 ? "the file is cut short" : std::strerror(errno));
            }
            d->hash = qHashBits(d->piece.data(), static_cast<std::size_t>(n), d->hash);
            d->filePos += n;
            d->pieceSize = static_cast<std::size_t>(n);
            d->piecePos = 0;
        }
        const std::size_t taken = std::min(length, d->pieceSize - d->piecePos);
        std::memcpy(out, d->piece.data() + d->piecePos, taken);
        d->piecePos += taken;
        out += taken;
        length -= taken;
    }
}

// libpng requires that an error handler does not return. The message is cut to 199 characters to
// fit.
void onError(png_structp png, png_const_charp message)
{
    auto* d = static_cast<PngFileRows::Decoder*>(png_get_error_ptr(png));
    std::snprintf(d->error, sizeof d->error, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

bool readHeader(PngFileRows::Decoder& d, PngFileRows::Samples samples)
{
    // The jump target must belong to a function still running, so readHeader and readRows each set
    // their own.
    if (setjmp(png_jmpbuf(d.png))) {
        return false;
    }
    png_read_info(d.png, d.info);
    if (samples == PngFileRows::Samples::Rgba8) {
        png_set_expand(d.png);
        png_set_gray_to_rgb(d.png);
        png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
    }
    // Must follow the transformations: it makes the row size and header fields describe the
    // converted rows. With Rgba8 a 4-bit palette picture then reports color type 6 and 8 bits.
    png_read_update_info(d.png, d.info);
    return true;
}

bool readRows(PngFileRows::Decoder& d, std::uint8_t* into, int count, std::size_t rowBytes)
{
    if (setjmp(png_jmpbuf(d.png))) {
        return false;
    }
    for (int y = 0; y < count; ++y) {
        png_read_row(d.png, into + static_cast<std::size_t>(y) * rowBytes, nullptr);
    }
    return true;
}

}  // namespace

PngFileRows::PngFileRows(std::unique_ptr<Decoder> decoder) : m_decoder(std::move(decoder)) {}

PngFileRows::~PngFileRows() = default;

Result<std::unique_ptr<PngFileRows>, QString> PngFileRows::open(int fd, Samples samples)
{
    auto d = std::make_unique<Decoder>();
    d->fd = fd;
    d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d.get(), onError, onWarning);
    d->info = d->png != nullptr ? png_create_info_struct(d->png) : nullptr;
    // A null info covers the failure of either call above.
    if (d->info == nullptr) {
        return QStringLiteral("out of memory");
    }
    png_set_read_fn(d->png, d.get(), readBytes);
    // The rows' size is bounded by the caller; libpng's own bound of a million a side would refuse a wide strip.
    png_set_user_limits(d->png, 0x7fffffff, 0x7fffffff);
    if (!readHeader(*d, samples)) {
        return QString::fromLocal8Bit(d->error);
    }
    PngHeader header;
    header.width = static_cast<int>(png_get_image_width(d->png, d->info));
    header.height = static_cast<int>(png_get_image_height(d->png, d->info));
    header.bitDepth = png_get_bit_depth(d->png, d->info);
    header.colorType = png_get_color_type(d->png, d->info);
    header.interlace = png_get_interlace_type(d->png, d->info);
    // An interlaced picture would need several passes over its rows, and 16-bit samples would make
    // Rgba8 rows twice as wide.
    if (header.interlace != PNG_INTERLACE_NONE || header.bitDepth > 8) {
        return QStringLiteral("not stored row after row at 8 bits a sample");
    }
    // Taken before the move below empties d. The Decoder itself stays at the address libpng holds.
    const qsizetype rowBytes = static_cast<qsizetype>(png_get_rowbytes(d->png, d->info));
    std::unique_ptr<PngFileRows> rows(new PngFileRows(std::move(d)));
    rows->m_header = header;
    rows->m_rowBytes = rowBytes;
    return rows;
}

// Nothing here counts the rows handed out, so the caller keeps the total within header().height.
// After a fault, rows before the bad one are already in `into`.
Result<void, QString> PngFileRows::read(std::uint8_t* into, int count)
{
    if (!readRows(*m_decoder, into, count, static_cast<std::size_t>(m_rowBytes))) {
        return QString::fromLocal8Bit(m_decoder->error);
    }
    return {};
}

bool PngFileRows::stillAsTaken() const
{
    std::vector<unsigned char> piece(PieceBytes);
    std::size_t hash = 0;
    for (std::int64_t at = 0; at < m_decoder->filePos;) {
        // Pieces are cut at PieceBytes as in readBytes, since each hash seeds the next. With
        // filePos at 2.5 MiB they are 1, 1 and 0.5 MiB, and bytes added to the file after that
        // point are not looked at.
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(PieceBytes, m_decoder->filePos - at));
        ssize_t n = -1;
        do {
            n = ::pread(m_decoder->fd, piece.data(), wanted, at);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            return false;
        }
        hash = qHashBits(piece.data(), static_cast<std::size_t>(n), hash);
        at += n;
    }
    return hash == m_decoder->hash;
}

}  // namespace tintora
