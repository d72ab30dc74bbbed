/*
 * Tests for the wave class, the wave header check and the player output, run against wave files
 * built byte by byte in memory buffers or temporary files. A fixture swaps the global sound output
 * for a recorder that logs each Stop request with the size of one watched wave, and restores the
 * previous output after each test. The tests cover header parsing, errors on cut-short or foreign
 * data with the held bytes kept, exact saving, compressed and plain sections, Assign, property
 * streaming, Stop ordering and a shell process used as the player.
 */
#include "uikit/KitErrors.h"
#include "uikit/KitLZRW.h"
#include "uikit/KitSound.h"
#include "uikit/KitStreaming.h"
#include "uikit/KitWave.h"

#include "KitStreamTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <functional>
#include <memory>
#include <vector>

namespace {

using KitStreamTest::readBack;
using KitStreamTest::written;

// Wave header fields are little-endian, so each value is appended low byte first.
void putU16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void putU32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// A wave file: RIFF header, "fmt " chunk and a data chunk of samples.
QByteArray waveFile(quint16 channels = 1, quint16 tag = 1, const QByteArray &samples = QByteArray(8, '\x40'),
                    const QByteArray &fmtTag = "fmt ")
{
    // Layout is RIFF, size, WAVE, the tag, a 16-byte format chunk, then data and its length: 44
    // bytes before the samples. With the default 8 samples the RIFF size is 36 + 8 = 44.
    QByteArray b = "RIFF";
    putU32(b, quint32(36 + samples.size()));
    b += "WAVE";
    b += fmtTag;
    putU32(b, 16);
    putU16(b, tag);
    putU16(b, channels);
    putU32(b, 22050);
    // Samples are 8-bit, so the byte rate is one byte per channel per sample.
    putU32(b, 22050u * channels);
    // Block align sits at offset 32 and equals the channel count, which the header test reads back
    // from there.
    putU16(b, quint16(channels));
    putU16(b, 8);
    b += "data";
    putU32(b, quint32(samples.size()));
    return b + samples;
}

// Returned as an owned pointer so it can be handed straight to SetData.
std::unique_ptr<QBuffer> bufferOf(const QByteArray &bytes)
{
    auto b = std::make_unique<QBuffer>();
    b->setData(bytes);
    b->open(QIODevice::ReadOnly);
    return b;
}

// Returns the message of a thrown EKitError, or an empty string when f returns normally; other
// exception types pass through.
QString messageOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EKitError &e) {
        return e.Message();
    }
    return QString();
}

// A wave class of its own, to see the class name in messages.
class TTestWave : public TKitWave
{
    KIT_CLASS(TTestWave, TKitWave)
};
KIT_IMPLEMENT_CLASS(TTestWave)

// Records Stop requests together with what the watched wave held then.
class RecordingOutput : public TKitSoundOutput
{
public:
    explicit RecordingOutput(std::vector<qint64> *stops) : stops_(stops) {}
    void Play(const QByteArray &) override {}
    // Records the watched wave's size at the moment of the call, or -1 when none is watched, so a
    // test can tell whether data was still held when the sound stopped.
    void Stop() override { stops_->push_back(watched ? watched->Size() : -1); }
    // Static so a test can point it at a wave without reaching the installed output; TearDown
    // resets it.
    static inline const TKitWave *watched = nullptr;

private:
    std::vector<qint64> *stops_;
};

class KitWave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // KitSetSoundOutput returns the output it replaces; it is kept to be put back in TearDown,
        // so each test starts with a fresh recorder.
        previous_ = KitSetSoundOutput(std::make_unique<RecordingOutput>(&stops));
    }
    void TearDown() override
    {
        // Cleared first so no later Stop reads a wave that is already gone.
        RecordingOutput::watched = nullptr;
        KitSetSoundOutput(std::move(previous_));
    }
    std::vector<qint64> stops;

private:
    std::unique_ptr<TKitSoundOutput> previous_;
};

TEST_F(KitWave, HeaderCheckReadsTheFormatChunk)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        bool ok;
        quint8 channelKind;
        bool pcm;
    } cases[] = {
        {"mono PCM", waveFile(1, 1), true, 1, true},
        {"stereo", waveFile(2, 1), true, 2, true},
        {"six channels", waveFile(6, 1), true, 0, true},
        {"float samples", waveFile(1, 3), true, 1, false},
        {"RIFX", "RIFX" + waveFile().mid(4), false, 0, false},
        {"not WAVE", waveFile().left(8) + "AVI " + waveFile().mid(12), false, 0, false},
        {"LIST before fmt", waveFile(1, 1, QByteArray(8, 0), "LIST"), false, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = bufferOf(c.bytes);
        // The stream starts at offset 20, and the check still reads from the start and must leave
        // the position at 0.
        stream->seek(20);
        TKitWaveInfo info;
        EXPECT_EQ(CheckWaveHeader(stream.get(), info), c.ok);
        EXPECT_EQ(stream->pos(), 0);
        if (c.ok) {
            EXPECT_EQ(info.ChannelKind, c.channelKind);
            EXPECT_EQ(info.PCM, c.pcm);
            EXPECT_EQ(info.SamplesPerSec, 22050u);
            EXPECT_EQ(info.RiffSize, 44u);
            EXPECT_EQ(info.BlockAlign, qFromLittleEndian<quint16>(c.bytes.constData() + 32));
        }
    }
    TKitWaveInfo info;
    // A null stream and an empty buffer are answered with false, not an exception.
    EXPECT_FALSE(CheckWaveHeader(nullptr, info));
    EXPECT_FALSE(CheckWaveHeader(bufferOf(QByteArray()).get(), info));
}

TEST_F(KitWave, AHeaderCutShortIsAnError)
{
    // Each size is under the 44-byte header; 33 cuts into the format chunk. Unlike an empty
    // stream, a partial header throws, and the position is still rewound.
    for (int size : {3, 10, 33}) {
        SCOPED_TRACE(size);
        auto stream = bufferOf(waveFile().left(size));
        TKitWaveInfo info;
        try {
            CheckWaveHeader(stream.get(), info);
            ADD_FAILURE() << "no exception";
        } catch (const EErrorCheckingWave &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("GetWaveData: Datei %s kann nicht geöffnet werden"));
        }
        EXPECT_EQ(stream->pos(), 0);
    }
}

TEST_F(KitWave, LoadingRefusesWhatIsNoWaveAndKeepsTheData)
{
    QTemporaryDir dir;
    const QString listFirst = dir.filePath(QStringLiteral("list.wav"));
    const QString tenBytes = dir.filePath(QStringLiteral("short.wav"));
    for (const auto &[path, bytes] :
         {std::pair{listFirst, waveFile(1, 1, QByteArray(8, 0), "LIST")}, std::pair{tenBytes, waveFile().left(10)}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    TTestWave wave;
    wave.SetData(bufferOf(waveFile(2)));
    const QByteArray held = wave.Bytes();

    try {
        wave.LoadFromFile(listFirst);
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidWave &e) {
        // The message starts with the class name registered by KIT_CLASS, which is why a subclass
        // is used here.
        EXPECT_EQ(e.Message(), QStringLiteral("TTestWave: Datei %s kann nicht geöffnet werden"));
    }
    EXPECT_EQ(wave.Bytes(), held);

    EXPECT_THROW(wave.LoadFromFile(tenBytes), EErrorCheckingWave);
    EXPECT_EQ(wave.Bytes(), held);

    // Sized data longer than the stream.
    QByteArray sized = written([&](QIODevice &s) { TKitWave w; w.SetData(bufferOf(waveFile())); w.SaveSized(s); });
    // Drops one byte so the 4-byte length prefix promises one byte more than the stream holds.
    sized.chop(1);
    EXPECT_THROW(wave.LoadSized(*bufferOf(sized)), EKitReadError);
    EXPECT_EQ(wave.Bytes(), held);

    const QString missing = dir.filePath(QStringLiteral("missing.wav"));
    // A missing file raises an EKitError whose message has the path filled in.
    EXPECT_EQ(messageOf([&] { wave.LoadFromFile(missing); }),
              QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(missing));
}

TEST_F(KitWave, AnEmptyStreamClearsAStreamAtItsEndIsRefused)
{
    TKitWave wave;
    wave.SetData(bufferOf(waveFile()));
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // A stream with no bytes at all clears the wave and leaves Data null.
    wave.LoadFromStream(empty);
    EXPECT_TRUE(wave.Empty());
    EXPECT_EQ(wave.Data(), nullptr);

    auto atEnd = bufferOf(waveFile());
    atEnd->seek(atEnd->size());
    // A stream that has bytes but is read from its end is refused rather than treated as empty.
    EXPECT_THROW(wave.LoadFromStream(*atEnd), EInvalidWave);
}

TEST_F(KitWave, SavesExactlyTheLoadedBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.wav"));
    const QByteArray bytes = waveFile(2, 1, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TKitWave wave(path);
    EXPECT_EQ(wave.Size(), bytes.size());
    EXPECT_EQ(written([&](QIODevice &s) { wave.SaveToStream(s); }), bytes);
    // The sized form puts a 4-byte little-endian length first: 44 header bytes plus 8 samples
    // gives 52, hex 34.
    EXPECT_EQ(written([&](QIODevice &s) { wave.SaveSized(s); }),
              QByteArray::fromHex("34000000") + bytes);  // 52 bytes

    const QString copy = dir.filePath(QStringLiteral("b.wav"));
    wave.SaveToFile(copy);
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(KitWave, SectionsRoundTrip)
{
    TKitWave wave;
    // 300 equal samples give a run the compressor can shorten, so the compressed section must come
    // out smaller.
    wave.SetData(bufferOf(waveFile(1, 1, QByteArray(300, '\x80'))));
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        const QByteArray section = written([&](QIODevice &s) { WriteStreamWave(s, wave, compressed); });
        if (compressed) {
            // The compressed section is exactly CompressStream over the whole file bytes.
            EXPECT_EQ(section, written([&](QIODevice &s) {
                          QByteArray b = wave.Bytes();
                          QBuffer src(&b);
                          src.open(QIODevice::ReadOnly);
                          CompressStream(src, s, b.size());
                      }));
            EXPECT_LT(section.size(), wave.Size());
        } else {
            EXPECT_EQ(section, written([&](QIODevice &s) { wave.SaveSized(s); }));
        }
        TKitWave back;
        // The same flag must be passed on reading as was used for writing.
        readBack(section, [&](QIODevice &s) { ReadStreamWave(s, back, compressed); });
        EXPECT_EQ(back.Bytes(), wave.Bytes());
    }
}

TEST_F(KitWave, AssignCopiesTheBytes)
{
    TKitWave source;
    source.SetData(bufferOf(waveFile()));
    // The source is moved off the start to show that Assign rewinds both streams to 0.
    source.Data()->seek(10);
    TKitWave wave;
    int changes = 0;
    wave.OnChange = [&](TKitPersistent *) { ++changes; };
    wave.Assign(&source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(wave.Bytes(), source.Bytes());
    EXPECT_EQ(wave.Data()->pos(), 0);
    EXPECT_EQ(source.Data()->pos(), 0);
    // The wave gets its own device, not a shared one.
    EXPECT_NE(wave.Data(), source.Data());

    wave.Assign(nullptr);
    EXPECT_EQ(wave.Data(), nullptr);

    TKitWave empty;
    wave.Assign(&empty);
    // Assigning an empty wave gives a non-null but empty device, unlike Assign(nullptr), which
    // leaves Data null.
    EXPECT_NE(wave.Data(), nullptr);
    EXPECT_TRUE(wave.Empty());

    TKitObject other;
    EXPECT_THROW(wave.Assign(&other), EKitConvertError);
}

TEST_F(KitWave, TheFormHoldsTheBytesBehindTheirLength)
{
    TKitWave wave;
    wave.SetData(bufferOf(waveFile()));
    const std::vector<TKitStreamProperty> props = KitWriteProperties(&wave);
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0].Name, QStringLiteral("Data"));
    // One Data property holding the 52-byte length prefix followed by the file bytes.
    EXPECT_EQ(props[0].Value.Binary, QByteArray::fromHex("34000000") + waveFile());

    TKitWave back;
    KitReadProperties(&back, props);
    EXPECT_EQ(back.Bytes(), waveFile());

    // An empty (but present) wave writes nothing and reads back empty.
    TKitWave empty;
    TKitWave assigned;
    assigned.Assign(&empty);
    // A wave whose device is present but empty writes no properties at all.
    EXPECT_TRUE(KitWriteProperties(&assigned).empty());
}

TEST_F(KitWave, TheSoundStopsBeforeTheDataGoes)
{
    {
        auto wave = std::make_unique<TKitWave>();
        RecordingOutput::watched = wave.get();
        wave->SetData(bufferOf(waveFile()));
        EXPECT_TRUE(stops.empty());  // nothing held before

        wave->SetData(bufferOf(waveFile(2)));
        wave->Clear();
        // Both files are 52 bytes. The first entry comes from the second SetData and the second
        // from Clear, and each shows data was still held when Stop ran.
        EXPECT_EQ(stops, (std::vector<qint64>{waveFile().size(), waveFile(2).size()}));

        stops.clear();
        wave->SetData(bufferOf(waveFile()));
        // Destroying a wave that holds data requests exactly one Stop.
        wave.reset();
        ASSERT_EQ(stops.size(), 1u);
        RecordingOutput::watched = nullptr;
    }
    stops.clear();
    { TKitWave never; }
    // A wave that never held data requests no Stop when destroyed.
    EXPECT_TRUE(stops.empty());
}

TEST(KitSoundPlayer, FeedsTheWaveToThePlayerAndStopsIt)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("played"));
    // The shell copies its standard input into the file, then sleeps so the process is still
    // running when Playing is checked.
    TKitPlayerSoundOutput player(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("cat > '%1'; sleep 30").arg(out)});
    player.Play(waveFile());
    const QDeadlineTimer deadline(10000);
    // The bytes go out from the event loop, as in the program.
    while (QFile(out).size() < waveFile().size() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), waveFile());
    EXPECT_TRUE(player.Playing());

    player.Stop();
    EXPECT_FALSE(player.Playing());
    // A second Stop, with nothing playing, must pass without error.
    player.Stop();  // nothing to stop
}

} // namespace
