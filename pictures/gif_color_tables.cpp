/*
 * Recolors a GIF by rewriting only the bytes of its color tables. recolorGif gets the tables from
 * gifColorTables, which checks the signature and lets a GifWalk pass through the blocks; it then
 * copies the file and has recolorTable change the copy at the offsets found. The walk moves one
 * position, m_at, forward and keeps m_tables and m_uses in step, one Uses for each table. Which
 * entries are transparent is settled only at the end, since a later frame may still show the
 * global table.
 */
#include "pictures/gif_color_tables.h"

#include <optional>

namespace tintora {
namespace {

// The signature takes 6 bytes and the screen descriptor 7, so a global table starts at byte 13.
constexpr qsizetype ScreenDescriptorEnd = 13;
constexpr uchar ExtensionIntroducer = 0x21;
constexpr uchar ImageSeparator = 0x2C;
constexpr uchar Trailer = 0x3B;
constexpr uchar GraphicControlLabel = 0xF9;
constexpr int NoTransparentIndex = -1;

// The top bit tells whether a table follows, the low three bits its size: 0x80 gives 2 entries,
// 0x87 gives 2 << 7 = 256, and 0x07 gives 0, no table.
int tableEntries(uchar packed)
{
    return (packed & 0x80) ? 2 << (packed & 0x07) : 0;
}

// Walks the file a block at a time; every read is checked against its end first.
class GifWalk {
public:
    explicit GifWalk(QByteArrayView bytes) : m_bytes(bytes) {}

    Result<std::vector<GifColorTable>, QString> tables()
    {
        if (m_bytes.size() < ScreenDescriptorEnd) {
            return cutShort();
        }
        m_at = ScreenDescriptorEnd;
        std::optional<std::size_t> global;
        if (const int entries = tableEntries(byteAt(10))) {
            if (!table(entries)) {
                return cutShort();
            }
            global = 0;
        }
        // Carried from block to block: a graphic control extension sets it, and the next image
        // uses it up.
        int transparentIndex = NoTransparentIndex;
        while (true) {
            // Readers take a file that ends after a whole frame without its trailer; so does this.
            if (m_at >= m_bytes.size()) {
                if (m_frames == 0) {
                    return cutShort();
                }
                return finished();
            }
            const uchar introducer = byteAt(m_at++);
            if (introducer == Trailer) {
                return finished();
            }
            if (introducer == ExtensionIntroducer) {
                if (!extension(transparentIndex)) {
                    return cutShort();
                }
            } else if (introducer == ImageSeparator) {
                if (!image(global, transparentIndex)) {
                    return cutShort();
                }
                // A graphic control holds for one frame; without the reset, the next frame would
                // inherit its index.
                transparentIndex = NoTransparentIndex;
            } else {
                return QStringLiteral("an unknown block at byte %1").arg(m_at - 1);
            }
        }
    }

private:
    static QString cutShort() { return QStringLiteral("the file is cut short"); }

    // An entry keeps its color only where every frame that shows the table takes it for
    // transparent: a frame that shows it opaque needs it recolored, and the others never show it.
    std::vector<GifColorTable> finished()
    {
        for (std::size_t t = 0; t < m_tables.size(); ++t) {
            const Uses& uses = m_uses[t];
            for (std::size_t i = 0; i < uses.transparent.size(); ++i) {
                // A table shown by 3 frames keeps entry 5 only if all 3 take it for transparent;
                // with 2 of 3 it is recolored. Without the test for frames, a table that no frame
                // shows would pass as 0 == 0 and keep every color.
                m_tables[t].transparent[i] = uses.frames > 0 && uses.transparent[i] == uses.frames;
            }
        }
        return m_tables;
    }

    uchar byteAt(qsizetype at) const { return static_cast<uchar>(m_bytes[at]); }
    // Compares with what is left instead of adding to m_at, which never passes the end, so a large
    // count cannot overflow.
    bool has(qsizetype count) const { return m_bytes.size() - m_at >= count; }

    // Records the table at m_at and steps over its 3 bytes an entry, 768 for 256 entries. Both
    // vectors grow together, so one index serves for both.
    bool table(int entries)
    {
        if (!has(qsizetype{3} * entries)) {
            return false;
        }
        m_tables.push_back({m_at, entries, std::vector<bool>(static_cast<std::size_t>(entries), false)});
        m_uses.push_back({0, std::vector<int>(static_cast<std::size_t>(entries), 0)});
        m_at += qsizetype{3} * entries;
        return true;
    }

    // Skips a chain of sub-blocks, each a size byte and that many bytes, up to the size 0 that
    // ends it. False when the file ends before that zero.
    bool subBlocks()
    {
        while (has(1)) {
            const uchar size = byteAt(m_at++);
            if (size == 0) {
                return true;
            }
            if (!has(size)) {
                return false;
            }
            m_at += size;
        }
        return false;
    }

    // A graphic control extension names the next frame's transparent index, if it has one.
    bool extension(int& transparentIndex)
    {
        if (!has(1)) {
            return false;
        }
        const uchar label = byteAt(m_at++);
        // Here m_at is at the sub-block's size byte; the flags follow at + 1, two bytes of delay,
        // then the index at + 4. Nothing is consumed, so subBlocks still starts at the size byte.
        if (label == GraphicControlLabel && has(5) && byteAt(m_at) >= 4) {
            const bool transparent = byteAt(m_at + 1) & 0x01;
            transparentIndex = transparent ? byteAt(m_at + 4) : NoTransparentIndex;
        }
        return subBlocks();
    }

    // Steps over one frame and, once its data is known to be whole, counts it for the table it
    // shows: its own if it has one, otherwise the global one. A frame with neither still counts in
    // m_frames.
    bool image(std::optional<std::size_t> global, int transparentIndex)
    {
        if (!has(9)) {
            return false;
        }
        // Four 16-bit numbers, the frame's position and size, come before the packed byte.
        const uchar packed = byteAt(m_at + 8);
        m_at += 9;
        std::optional<std::size_t> used = global;
        if (const int entries = tableEntries(packed)) {
            if (!table(entries)) {
                return false;
            }
            used = m_tables.size() - 1;
        }
        // The LZW minimum code size, then the frame's data, skipped whole.
        if (!has(1)) {
            return false;
        }
        ++m_at;
        if (!subBlocks()) {
            return false;
        }
        ++m_frames;
        if (used) {
            Uses& uses = m_uses[*used];
            ++uses.frames;
            // An index beyond the table, such as 200 in a table of 16, matches no entry and must
            // not reach the vector.
            if (transparentIndex != NoTransparentIndex && transparentIndex < m_tables[*used].entries) {
                ++uses.transparent[static_cast<std::size_t>(transparentIndex)];
            }
        }
        return true;
    }

    // How many frames show a table, and of those how many take each entry for transparent.
    struct Uses {
        int frames = 0;
        std::vector<int> transparent;
    };

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    int m_frames = 0;
    std::vector<GifColorTable> m_tables;
    std::vector<Uses> m_uses;
};

// Rewrites the entries at table that the rules change and returns their number. The caller has
// already added where.offset to the pointer.
int recolorTable(char* table, const GifColorTable& where, std::span<const ConversionRule> rules)
{
    std::vector<ColorValue> colors(static_cast<std::size_t>(where.entries));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const auto* entry = reinterpret_cast<const uchar*>(table + 3 * i);
        colors[i] = makeColor(entry[0], entry[1], entry[2]);
    }
    const std::vector<ColorValue> recolored = recoloredEntries(colors, where.transparent, rules);
    int changed = 0;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Counts real changes only, so a rule that leaves a color as it is adds nothing to
        // entriesChanged.
        if (recolored[i] != colors[i]) {
            const ColorComponents c = splitColor(recolored[i]);
            table[3 * i] = static_cast<char>(c.red);
            table[3 * i + 1] = static_cast<char>(c.green);
            table[3 * i + 2] = static_cast<char>(c.blue);
            ++changed;
        }
    }
    return changed;
}

}  // namespace

bool looksLikeGif(QByteArrayView bytes)
{
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

Result<std::vector<GifColorTable>, QString> gifColorTables(QByteArrayView bytes)
{
    if (!looksLikeGif(bytes)) {
        return QStringLiteral("not a GIF file");
    }
    return GifWalk(bytes).tables();
}

FilePatch recolorGif(QByteArrayView bytes, std::span<const ConversionRule> rules)
{
    const auto tables = gifColorTables(bytes);
    if (!tables) {
        return tables.fault();
    }
    // Sides are stored low byte first: 0x40 0x01 gives 64 | 256 = 320. Bytes 6 to 9 are there,
    // because the walk fails on fewer than 13.
    const auto screenSide = [&](qsizetype at) { return static_cast<uchar>(bytes[at]) | static_cast<uchar>(bytes[at + 1]) << 8; };
    PatchedFile patched{QByteArray(bytes.data(), bytes.size()), 0, std::int64_t{screenSide(6)} * screenSide(8)};
    for (const GifColorTable& table : *tables) {
        // The offsets were found in the original bytes and fit the copy, since recoloring never
        // moves or resizes anything.
        patched.entriesChanged += recolorTable(patched.bytes.data() + table.offset, table, rules);
    }
    return patched;
}

}  // namespace tintora
