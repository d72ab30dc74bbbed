#pragma once
// LZRW block compression of the kit's item payloads.
//
// A block starts with a flag byte: 128 = stored (the input bytes follow
// unchanged), 64 = compressed.  A compressed block is a sequence of groups,
// each a 16-bit control word (high byte first) followed by up to 16 items;
// control bit 15 describes the first item.  A 0 bit is a literal byte.  A 1
// bit is either a copy item k1 k2 (offset k1·16 + k2 >> 4 in 1 … 4095,
// length (k2 & 15) + 3) or, when that offset is 0, a run item 0 r1 r2 b
// (byte b repeated r1·256 + r2 + 16 times).  A block carries no expanded
// length; decoding stops at the end of the block.
//
// A compressed stream is a 4-byte little-endian total T (the bytes that
// follow), then per input chunk of at most LZRWChunkSize bytes the 4-byte
// block length and the block.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

class QIODevice;

// Largest input of one block: keeps every position and length in 16 bits.
constexpr int LZRWChunkSize = 32781;
// The compressor may run this many bytes past the input size before it
// notices that a block does not shrink; its output area must allow for it.
constexpr int LZRWCompressSlack = 6;
// Hash table of earlier positions (65535 = empty).
constexpr int LZRWHashSize = 4096;

// Looks up the three bytes at x in the hash table of earlier positions and
// measures the match there (3 … 18 bytes, all before size).  Records x in
// the table in every case.  Bytes past size count as 0 for the hash.
bool LZRWFindMatch(const quint8 *source, int x, int size, quint16 *hash, int &pos, int &len);

// Compresses size (1 … LZRWChunkSize) bytes of source into dest, which must
// hold size + LZRWCompressSlack bytes.  Returns the block length, at most
// size + 1 (a stored block when compression does not shrink the input).
// Throws EKitError("LZRW Error!") for a size outside that range.
int LZRWCompress(const quint8 *source, quint8 *dest, int size);

// Expands a block of size bytes into dest, which holds destCapacity bytes.
// Returns the number of bytes written, or -1 when the block is malformed:
// an unknown flag, an item cut off by the block's end, a copy reaching back
// before the output start, or output beyond destCapacity.
int LZRWDecompress(const quint8 *source, quint8 *dest, int size, int destCapacity);

// Whole-block conveniences over the two routines above.
QByteArray LZRWCompressBlock(QByteArrayView input);
// Returns false for a malformed block or one expanding beyond LZRWChunkSize.
bool LZRWDecompressBlock(QByteArrayView block, QByteArray &output);

// Reads count bytes from the current position of source and writes their
// compressed stream at the current position of dest, leaving dest after the
// last block.  A source that ends early raises EKitReadError and nothing is
// written.
void CompressStream(QIODevice &source, QIODevice &dest, qint64 count);

// Reads a compressed stream from the current position of source and writes
// the expanded bytes to dest.  A stream that ends early or holds a malformed
// block raises EKitReadError; the blocks expanded before stay written.
void DecompressStream(QIODevice &source, QIODevice &dest);
