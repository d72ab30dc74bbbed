#pragma once
// The pieces of the kit's container streams: exact reads and writes,
// 4-byte little-endian integers, bytes, short strings, and sections that
// carry a whole object (a bitmap, a wave, a string list) either behind a
// 4-byte length (sized) or as an LZRW compressed stream (compressed).
// Bitmaps travel as .bmp images of a chosen colour depth.
//
// Every reader raises EKitReadError ("Stream-Lesefehler") when the stream
// ends early; every writer EKitWriteError when the stream takes fewer bytes.
//
// The wave object writes its sections itself (sized: the 4-byte length and
// its file bytes; compressed: CompressStream of its file bytes); its
// WriteStreamWave / ReadStreamWave live beside it and dispatch on
// Compressed to those writers and readers the way WriteStreamSection /
// ReadStreamSection do for the other objects.

#include "uikit/KitBitmap.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

class QIODevice;

void ReadStreamBuffer(QIODevice &stream, char *data, qint64 count);
// Reads exactly count bytes, in pieces, so a length read from a damaged
// stream costs no more memory than the stream really holds.
QByteArray ReadStreamBytes(QIODevice &stream, qint64 count);
void WriteStreamBuffer(QIODevice &stream, const char *data, qint64 count);
void WriteStreamBytes(QIODevice &stream, QByteArrayView bytes);

void WriteStreamInteger(QIODevice &stream, qint32 value);
qint32 ReadStreamInteger(QIODevice &stream);
void WriteStreamByte(QIODevice &stream, quint8 value);
quint8 ReadStreamByte(QIODevice &stream);
// Booleans as one byte, 0 or 1; any other byte reads as true.
void WriteStreamBoolean(QIODevice &stream, bool value);
bool ReadStreamBoolean(QIODevice &stream);

// Short string: one length byte, then that many bytes.  A text longer than
// KitShortStringMax bytes is stored as its first KitShortStringMax bytes
// and the writer returns false, so the caller sees that it was cut.
constexpr int KitShortStringMax = 255;
bool WriteStreamShortString(QIODevice &stream, QByteArrayView text);
QByteArray ReadStreamShortString(QIODevice &stream);

// A section holding body: sized (4-byte length, then the bytes) or
// compressed (a compressed stream of the bytes).
void WriteStreamSection(QIODevice &stream, QByteArrayView body, bool compressed);
// The body of a sized or compressed section.
QByteArray ReadStreamSection(QIODevice &stream, bool compressed);

// A string list's text form: every line followed by carriage return and
// line feed.  Splitting takes carriage return, line feed or both as one
// line end; a final line end adds no empty line.  The lines are the bytes
// the caller's encoding made of them.
QByteArray KitStringsText(const QByteArrayList &lines);
QByteArrayList KitSplitText(QByteArrayView text);
void WriteStreamStrings(QIODevice &stream, const QByteArrayList &lines, bool compressed);
void ReadStreamStrings(QIODevice &stream, QByteArrayList &lines, bool compressed);

// How an item stores its bitmap: in the bitmap's own form (spfDefault) or
// as a .bmp image of 2, 16 or 256 colours.
enum TKitSavePixelFormat { spfDefault, spfMono, spf4bit, spf8bit };
// Colour count of a .bmp image: 0 = the bitmap's own depth, else 2, 16 or
// 256.  Returns -1 for spfDefault (the bitmap's own form, no colour count).
int SavePixelFormatColors(TKitSavePixelFormat format);

// Bits per pixel of the .bmp image of bitmap for a colour count: 0 gives
// the bitmap's own depth, 2 gives 1, 16 gives 4, 256 gives 8 (any other
// count counts as 0); 16 and 32 bits become 24.
int DIBBitCount(const TKitBitmap &bitmap, int colors);
void FillDIBHeader(const TKitBitmap &bitmap, TKitBitmapInfoHeader &header, int colors);
// infoSize: 40 plus 4 × 2^bits for a colour table (none for 24 bits);
// imageSize: ((width × bits + 31) div 32 × 4) × height.
void DIBSizes(const TKitBitmap &bitmap, int colors, int &infoSize, int &imageSize);
// The info block (header and colour table, infoSize bytes) and the rows
// bottom-up (imageSize bytes) of the .bmp image; false for an empty bitmap.
bool ReadDIBBits(const TKitBitmap &bitmap, int colors, QByteArray &info, QByteArray &bits);
// The whole .bmp file image: 14-byte file header, info block, rows.  An
// empty bitmap raises EKitInvalidGraphic ("Bitmap ist ungültig").
QByteArray BitmapToDIBFile(const TKitBitmap &bitmap, int colors);
// The .bmp image, after its 4-byte total size when withSize.
void WriteDIBToStream(QIODevice &stream, const TKitBitmap &bitmap, int colors, bool withSize);
// The .bmp image without size (a 1-bit bitmap always with 2 colours); then
// the stream is moved to position 0.
void SaveBitmapAsDIB(QIODevice &stream, const TKitBitmap &bitmap, int colors);

// A bitmap section: compressed, the bitmap's own form or .bmp image of the
// pixel format's colour count; sized with a colour count, the .bmp image
// behind its size; sized in own form, the own form behind its length.
void WriteStreamBitmap(QIODevice &stream, const TKitBitmap &bitmap, bool compressed,
                       TKitSavePixelFormat format);
// Reads a sized or compressed bitmap section and loads the bitmap from it.
void ReadStreamGraphic(QIODevice &stream, TKitBitmap &bitmap, bool compressed);
