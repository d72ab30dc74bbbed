#pragma once
// A wave sound file (RIFF/WAVE) held in memory as a kit settings object.
//
// The bytes are kept unchanged; only the header is checked when data is
// loaded.  A form stores them as the binary property "Data" (a 4-byte
// length and the file bytes), written only when the wave holds data.  The
// wave list items store theirs as sections: sized (the length and the
// bytes) or compressed (a compressed stream of the bytes).
//
// Before a wave drops its data (new data, clearing, destruction) it stops
// any sound being played through the kit's sound output (KitSound.h).

#include "uikit/KitErrors.h"
#include "uikit/KitObject.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

// What CheckWaveHeader reads from a header.
struct TKitWaveInfo {
    quint32 RiffSize = 0;       // the RIFF chunk's size field
    quint32 SamplesPerSec = 0;
    quint8 ChannelKind = 0;     // 1 mono, 2 stereo, 0 any other channel count
    bool PCM = false;           // format tag 1
    quint16 BlockAlign = 0;
};

// The header does not describe a wave file:
// "<class>: Datei %s kann nicht geöffnet werden" (placeholder unfilled).
class EInvalidWave : public EKitError
{
public:
    using EKitError::EKitError;
};

// The header could not be read, the data being shorter than it:
// "GetWaveData: Datei %s kann nicht geöffnet werden".
class EErrorCheckingWave : public EKitError
{
public:
    using EKitError::EKitError;
};

// Checks the header at the start of Stream: "RIFF", size, "WAVE", then
// directly the "fmt " chunk (length, format tag, channels, samples per
// second, average bytes per second, block align; all little-endian).
// False for no stream, an empty one or a wrong tag; EErrorCheckingWave
// when the stream ends inside the header.  The stream is left at 0.
bool CheckWaveHeader(QIODevice *Stream, TKitWaveInfo &Info);

class TKitWave : public TKitObject
{
    KIT_CLASS(TKitWave, TKitObject)
public:
    TKitWave();
    // A wave loaded from a file (LoadFromFile).
    explicit TKitWave(const QString &FileName);
    ~TKitWave() override;

    // The held wave file, positioned anywhere; nullptr when there is none.
    QBuffer *Data() const { return data_.get(); }
    // Stops any sound when data is held, drops it, takes Stream (opened and
    // moved to 0; nullptr clears) and signals a change.  The bytes are not
    // checked.
    void SetData(std::unique_ptr<QBuffer> Stream);
    void Clear() { SetData(nullptr); }
    // All held bytes (empty when there are none).
    QByteArray Bytes() const;
    bool Empty() const { return Size() == 0; }
    qint64 Size() const;

    // Asks the sound output to stop whatever it plays.
    void StopSound();

    // Reads Count bytes of Stream as the new wave file.  An empty Stream
    // clears the wave.  A stream that ends early raises EKitReadError, a
    // header that is not a wave's EInvalidWave, an unreadable one
    // EErrorCheckingWave; in all three cases the wave keeps its data.
    void LoadFromStreamCount(qint64 Count, QIODevice &Stream);
    // The whole file; EKitFileError when it cannot be opened.
    virtual void LoadFromFile(const QString &FileName);
    // From the current position to the end.
    virtual void LoadFromStream(QIODevice &Stream);
    // A 4-byte length, then that many bytes.
    void LoadSized(QIODevice &Stream);
    // A compressed stream of the file bytes.
    void LoadCompressed(QIODevice &Stream);

    // The held bytes, after their 4-byte count when WithSize.  Without data
    // an empty data stream is created first (and kept).
    void WriteData(QIODevice &Stream, bool WithSize);
    // EKitFileError when the file cannot be created.
    virtual void SaveToFile(const QString &FileName);
    virtual void SaveToStream(QIODevice &Stream);
    void SaveSized(QIODevice &Stream);
    void SaveCompressed(QIODevice &Stream);

    // From nullptr: clears.  From a wave: a copy of its bytes (an empty
    // source gives empty, not missing, data) and one change.
    void Assign(const TKitPersistent *Source) override;
    void DefineProperties(TKitFiler &Filer) override;

private:
    std::unique_ptr<QBuffer> data_;
};

// A wave section: compressed (SaveCompressed / LoadCompressed) or sized
// (SaveSized / LoadSized).
void WriteStreamWave(QIODevice &Stream, TKitWave &Wave, bool Compressed);
void ReadStreamWave(QIODevice &Stream, TKitWave &Wave, bool Compressed);
