/*
 * Assembles a Motion JPEG AVI file in memory, with one video stream and no sound. Frames are
 * collected first, because the headers at the front need their number and largest size; finish
 * then writes headers, frames and index in one pass. Each chunk starts with a size of zero that is
 * patched when it is closed, so begin and end calls must nest. Finishing changes no state and can
 * be repeated.
 */
#include "AviWriter.h"

#include <QtEndian>

#include <algorithm>

namespace {

// The two flags share a value but belong to different fields: this one to the main header, the
// next to each index entry.
constexpr quint32 kAvifHasIndex = 0x10;
constexpr quint32 kAviifKeyFrame = 0x10;

// RIFF numbers are little-endian, whatever the byte order of the host.
void put32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void put16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// Copies exactly four bytes, so shorter codes need trailing spaces, as in "AVI ".
void fourcc(QByteArray& out, const char* code) {
    out.append(code, 4);
}

void patch32(QByteArray& out, qsizetype at, quint32 value) {
    qToLittleEndian(value, out.data() + at);
}

// Appends a chunk header and returns the offset of its size field, patched by endChunk.
qsizetype beginChunk(QByteArray& out, const char* code) {
    fourcc(out, code);
    const qsizetype sizeAt = out.size();
    put32(out, 0);
    return sizeAt;
}

// The size leaves out the code and the size field itself. A 5-byte payload is recorded as 5 and
// then padded to an even length; the pad byte counts only towards the enclosing list.
void endChunk(QByteArray& out, qsizetype sizeAt) {
    patch32(out, sizeAt, static_cast<quint32>(out.size() - sizeAt - 4));
    if (out.size() % 2 != 0) {
        out.append('\0');
    }
}

// The list's own code follows the size field and counts as part of its content.
qsizetype beginList(QByteArray& out, const char* listType, const char* code) {
    const qsizetype sizeAt = beginChunk(out, listType);
    fourcc(out, code);
    return sizeAt;
}

}  // namespace

AviWriter::AviWriter(int width, int height, int framesPerSecond)
    : width_(width), height_(height), framesPerSecond_(framesPerSecond) {}

// Frames play in the order added. Their dimensions are not compared with those given to the
// constructor.
void AviWriter::addFrame(const QByteArray& jpeg) {
    frames_.append(jpeg);
}

QByteArray AviWriter::finish() const {
    quint32 largest = 0;
    for (const QByteArray& frame : frames_) {
        largest = std::max(largest, static_cast<quint32>(frame.size()));
    }
    const auto frameCount = static_cast<quint32>(frames_.size());
    const auto w = static_cast<quint32>(width_);
    const auto h = static_cast<quint32>(height_);

    QByteArray out;
    const qsizetype riff = beginList(out, "RIFF", "AVI ");

    const qsizetype hdrl = beginList(out, "LIST", "hdrl");
    const qsizetype avih = beginChunk(out, "avih");
    // Microseconds per frame, rounded down: 30 frames per second give 33,333. The rate must not be
    // zero.
    put32(out, static_cast<quint32>(1000000 / framesPerSecond_));
    // An upper bound in bytes per second, as if every frame were as large as the largest.
    put32(out, largest * static_cast<quint32>(framesPerSecond_));
    put32(out, 0);  // padding granularity
    put32(out, kAvifHasIndex);
    put32(out, frameCount);
    put32(out, 0);  // initial frames
    put32(out, 1);  // streams
    put32(out, largest);
    put32(out, w);
    put32(out, h);
    for (int i = 0; i < 4; ++i) {
        put32(out, 0);
    }
    endChunk(out, avih);

    const qsizetype strl = beginList(out, "LIST", "strl");
    const qsizetype strh = beginChunk(out, "strh");
    fourcc(out, "vids");
    fourcc(out, "MJPG");
    put32(out, 0);  // flags
    put16(out, 0);  // priority
    put16(out, 0);  // language
    put32(out, 0);  // initial frames
    put32(out, 1);  // scale
    // Rate divided by the scale of 1 above gives the frames per second.
    put32(out, static_cast<quint32>(framesPerSecond_));
    put32(out, 0);  // start
    put32(out, frameCount);
    put32(out, largest);
    put32(out, 0xFFFFFFFFu);  // quality: default
    put32(out, 0);            // sample size: varies
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<quint16>(w));
    put16(out, static_cast<quint16>(h));
    endChunk(out, strh);

    const qsizetype strf = beginChunk(out, "strf");
    // The length of this format header, counting this field: the fields up to the last four zeros
    // add up to 40 bytes.
    put32(out, 40);
    put32(out, w);
    put32(out, h);
    put16(out, 1);   // planes
    put16(out, 24);  // bits per pixel
    fourcc(out, "MJPG");
    // The size of an uncompressed 24-bit picture: 320 by 240 gives 230,400.
    put32(out, w * h * 3);
    for (int i = 0; i < 4; ++i) {
        put32(out, 0);
    }
    endChunk(out, strf);
    endChunk(out, strl);
    endChunk(out, hdrl);

    const qsizetype movi = beginList(out, "LIST", "movi");
    // Index offsets count from the "movi" code, which follows the 4-byte size field, so the first
    // frame's offset is 4.
    const qsizetype moviType = movi + 4;
    QList<qsizetype> offsets;
    for (const QByteArray& frame : frames_) {
        // Taken before the chunk header is written, so the offset points at "00dc" and not at the
        // JPEG data.
        offsets.append(out.size() - moviType);
        const qsizetype chunk = beginChunk(out, "00dc");
        out.append(frame);
        endChunk(out, chunk);
    }
    endChunk(out, movi);

    const qsizetype idx1 = beginChunk(out, "idx1");
    for (qsizetype i = 0; i < frames_.size(); ++i) {
        fourcc(out, "00dc");
        put32(out, kAviifKeyFrame);
        put32(out, static_cast<quint32>(offsets[i]));
        // The frame's own length, without header or pad byte, equal to the size in its chunk.
        put32(out, static_cast<quint32>(frames_[i].size()));
    }
    endChunk(out, idx1);
    // Closed last, so that the outer size also covers the index.
    endChunk(out, riff);
    return out;
}
