/*
 * Keeps a wave file's bytes in an owned QBuffer and moves them between files, streams, sized
 * sections and compressed sections. Every load path reads the bytes into a fresh buffer and checks
 * the RIFF/WAVE header with CheckWaveHeader. Only after that check is the buffer handed to
 * SetData, so a failed load leaves the old data in place. The save paths write the held bytes
 * unchanged: bare, after a 32-bit length, or through CompressStream. The form property and the
 * section functions at the end pair LoadSized with SaveSized and LoadCompressed with
 * SaveCompressed.
 */
#include "uikit/KitWave.h"

#include "uikit/KitLZRW.h"
#include "uikit/KitSections.h"
#include "uikit/KitSound.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

namespace {

std::unique_ptr<QBuffer> bufferOf(const QByteArray &bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    // Opened for reading and writing, positioned at 0.
    buffer->open(QIODevice::ReadWrite);
    return buffer;
}

// Reads count bytes of the header; a short read is an unreadable header.
QByteArray headerBytes(QIODevice &stream, int count)
{
    const QByteArray bytes = stream.read(count);
    // read returns fewer bytes at the end of the data. Example: a 20-byte stream fails while the
    // 12 format bytes are being read.
    if (bytes.size() != count)
        throw EErrorCheckingWave(QStringLiteral("GetWaveData: ") + KitMessages::FileOpenError());
    return bytes;
}

bool checkHeader(QIODevice &stream, TKitWaveInfo &info)
{
    // Each tag is compared as four raw bytes; a mismatch returns false without reading further.
    if (headerBytes(stream, 4) != "RIFF")
        return false;
    info.RiffSize = qFromLittleEndian<quint32>(headerBytes(stream, 4).constData());
    if (headerBytes(stream, 4) != "WAVE")
        return false;
    if (headerBytes(stream, 4) != "fmt ")
        return false;
    // The chunk length is read and dropped; the format fields are expected to follow at once.
    headerBytes(stream, 4);  // chunk length
    // Format tag (2 bytes), channels (2), samples per second (4) and average bytes per second (4);
    // the average is not kept. The whole header read is 34 bytes.
    const QByteArray format = headerBytes(stream, 12);
    const quint16 tag = qFromLittleEndian<quint16>(format.constData());
    const quint16 channels = qFromLittleEndian<quint16>(format.constData() + 2);
    info.PCM = tag == 1;
    // Example: 6 channels gives ChannelKind 0.
    info.ChannelKind = channels == 1 ? 1 : channels == 2 ? 2 : 0;
    info.SamplesPerSec = qFromLittleEndian<quint32>(format.constData() + 4);
    info.BlockAlign = qFromLittleEndian<quint16>(headerBytes(stream, 2).constData());
    return true;
}

} // namespace

bool CheckWaveHeader(QIODevice *Stream, TKitWaveInfo &Info)
{
    // A null or empty stream returns false without moving the position.
    if (!Stream || Stream->size() == 0)
        return false;
    bool ok = false;
    try {
        Stream->seek(0);
        ok = checkHeader(*Stream, Info);
    } catch (...) {
        // The position is reset before the header error is rethrown, as the header promises.
        Stream->seek(0);
        throw;
    }
    Stream->seek(0);
    return ok;
}

// ---------------------------------------------------------------------------
// TKitWave

KIT_IMPLEMENT_CLASS(TKitWave)

TKitWave::TKitWave() = default;

TKitWave::TKitWave(const QString &FileName) { LoadFromFile(FileName); }

TKitWave::~TKitWave()
{
    // Sound is only stopped when data is held.
    if (data_)
        StopSound();
}

void TKitWave::SetData(std::unique_ptr<QBuffer> Stream)
{
    if (data_) {
        StopSound();
        data_.reset();
    }
    data_ = std::move(Stream);
    if (data_) {
        // A buffer handed over unopened is opened for reading and writing.
        if (!data_->isOpen())
            data_->open(QIODevice::ReadWrite);
        data_->seek(0);
    }
    // Change is signalled even when null replaces null.
    Change();
}

QByteArray TKitWave::Bytes() const { return data_ ? data_->data() : QByteArray(); }

qint64 TKitWave::Size() const { return data_ ? data_->data().size() : 0; }

void TKitWave::StopSound() { KitSoundOutput().Stop(); }

void TKitWave::LoadFromStreamCount(qint64 Count, QIODevice &Stream)
{
    // This tests the whole source stream, not the bytes after its position; an empty source clears
    // whatever Count is.
    if (Stream.size() == 0) {
        SetData(nullptr);
        return;
    }
    // The bytes go into a temporary buffer; the held data is untouched until the header check
    // passes.
    std::unique_ptr<QBuffer> bytes = bufferOf(ReadStreamBytes(Stream, Count));
    TKitWaveInfo info;
    if (!CheckWaveHeader(bytes.get(), info))
        throw EInvalidWave(ClassName() + QStringLiteral(": ") + KitMessages::FileOpenError());
    SetData(std::move(bytes));
}

void TKitWave::LoadFromFile(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKitFileError(KitMessages::FillPlaceholder(KitMessages::FileOpenError(), FileName));
    LoadFromStreamCount(file.size(), file);
}

void TKitWave::LoadFromStream(QIODevice &Stream)
{
    // Example: size 1000 at position 200 reads 800 bytes. A position past the end reads 0 bytes,
    // which then fail the header check as EInvalidWave.
    LoadFromStreamCount(qMax<qint64>(0, Stream.size() - Stream.pos()), Stream);
}

void TKitWave::LoadSized(QIODevice &Stream)
{
    const qint32 count = ReadStreamInteger(Stream);
    LoadFromStreamCount(count, Stream);
}

void TKitWave::LoadCompressed(QIODevice &Stream)
{
    QByteArray expanded;
    {
        // The inner scope finishes writing into expanded before it is read.
        QBuffer target(&expanded);
        target.open(QIODevice::WriteOnly);
        DecompressStream(Stream, target);
    }
    QBuffer source(&expanded);
    source.open(QIODevice::ReadOnly);
    // source is at 0, so the whole expanded data is loaded.
    LoadFromStream(source);
}

void TKitWave::WriteData(QIODevice &Stream, bool WithSize)
{
    // The empty buffer is kept, so afterwards Data() is non-null while Empty() is true.
    if (!data_)
        data_ = bufferOf(QByteArray());
    const QByteArray &bytes = data_->data();
    if (WithSize)
        WriteStreamInteger(Stream, qint32(bytes.size()));
    WriteStreamBytes(Stream, bytes);
}

void TKitWave::SaveToFile(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EKitFileError(KitMessages::FillPlaceholder(KitMessages::FileCreateError(), FileName));
    SaveToStream(file);
}

void TKitWave::SaveToStream(QIODevice &Stream) { WriteData(Stream, false); }

void TKitWave::SaveSized(QIODevice &Stream) { WriteData(Stream, true); }

void TKitWave::SaveCompressed(QIODevice &Stream)
{
    QByteArray bytes;
    QBuffer temp(&bytes);
    temp.open(QIODevice::ReadWrite);
    SaveToStream(temp);
    // Rewound after writing, so CompressStream reads all bytes.
    temp.seek(0);
    CompressStream(temp, Stream, bytes.size());
}

void TKitWave::Assign(const TKitPersistent *Source)
{
    if (!Source) {
        SetData(nullptr);
        return;
    }
    if (const auto *other = dynamic_cast<const TKitWave *>(Source)) {
        // A fresh buffer holds a copy of the bytes. An empty source still yields a non-null
        // buffer. The source's position is reset to 0 through its buffer pointer.
        SetData(bufferOf(other->Bytes()));
        if (other->data_)
            other->data_->seek(0);
        return;
    }
    // Sources that are not waves go to the base class.
    TKitObject::Assign(Source);
}

void TKitWave::DefineProperties(TKitFiler &Filer)
{
    TKitObject::DefineProperties(Filer);
    // The final argument writes the property only when the wave holds bytes.
    Filer.DefineBinaryProperty(
        QStringLiteral("Data"), [this](QIODevice &in) { LoadSized(in); },
        [this](QIODevice &out) { SaveSized(out); }, !Empty());
}

void WriteStreamWave(QIODevice &Stream, TKitWave &Wave, bool Compressed)
{
    if (Compressed)
        Wave.SaveCompressed(Stream);
    else
        Wave.SaveSized(Stream);
}

void ReadStreamWave(QIODevice &Stream, TKitWave &Wave, bool Compressed)
{
    if (Compressed)
        Wave.LoadCompressed(Stream);
    else
        Wave.LoadSized(Stream);
}
