#pragma once
// A PNG picture's rows read from its file one after another, so that a picture of any size is
// decoded in the memory of the rows asked for.

#include "engine/result.h"
#include "pictures/png_chunks.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace tintora {

class PngFileRows {
public:
    enum class Samples {
        AsStored,  // each row's bytes as the file stores them, unfiltered
        Rgba8,     // every pixel as 8-bit red, green, blue and alpha (255 where the file has none)
    };

    // The rows of the PNG open as `fd` (read with pread, from the start), or why not. Only a
    // picture stored row after row at 8 bits or fewer a sample is taken.
    static Result<std::unique_ptr<PngFileRows>, QString> open(int fd, Samples samples);
    ~PngFileRows();
    PngFileRows(const PngFileRows&) = delete;
    PngFileRows& operator=(const PngFileRows&) = delete;

    const PngHeader& header() const { return m_header; }
    // Bytes of one row as read() gives it.
    qsizetype rowBytes() const { return m_rowBytes; }

    // The next `count` rows, back to back, into `into`; or why not.
    Result<void, QString> read(std::uint8_t* into, int count);

    // Whether the bytes of the file taken so far are still those taken: read again and
    // compared by a hash, for a file changed so lately that its writer may still be at work.
    bool stillAsTaken() const;

    // libpng's state and what its callbacks share; opaque.
    struct Decoder;

private:
    explicit PngFileRows(std::unique_ptr<Decoder> decoder);

    std::unique_ptr<Decoder> m_decoder;
    PngHeader m_header;
    qsizetype m_rowBytes = 0;
};

}  // namespace tintora
