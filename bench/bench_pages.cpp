// Opening and saving a big script: the page against QScintilla alone and
// against plain file writing.

#include "BenchMain.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/TextCodec.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <Qsci/qsciscintilla.h>

#include <benchmark/benchmark.h>

namespace {

// About 20 MB, 600,000 lines, Windows-1252 umlauts, CR LF.
const QByteArray &bigScript()
{
    // The lambda runs once, on the first call, and every benchmark in the file shares the
    // resulting bytes.
    static const QByteArray data = [] {
        QByteArray b;
        // 21 << 20 is 22,020,096 bytes. That is above the 20,971,520-byte stop, so the final line,
        // which crosses the stop, needs no reallocation.
        b.reserve(21 << 20);
        int n = 0;
        // The size is checked only before each line, so the result ends a little past 20 << 20
        // bytes.
        while (b.size() < (20 << 20)) {
            // The % 20 test comes first, so n = 0 and n = 140 become headers. n = 40 gives
            // "[ITEMDEF 028]" because the number is in hex. Of the other lines, multiples of 7
            // such as 14 become NAME lines and the rest become IF lines.
            if (n % 20 == 0)
                b += "[ITEMDEF 0" + QByteArray::number(n, 16) + "]\r\n";
            else if (n % 7 == 0)
                b += "NAME=Gr\xF6\xDF" "er Schl\xFC" "ssel Nummer " + QByteArray::number(n) + "\r\n";
            else
                b += "  IF <TAG.X> == " + QByteArray::number(n) + " // pr\xFC" "fen\r\n";
            ++n;
        }
        return b;
    }();
    return data;
}

// dir lives as long as the static in files(), so big.scp and the files the write benchmarks add
// stay until the program exits.
struct Files {
    QTemporaryDir dir;
    QString script;
    Files()
    {
        script = QDir(dir.path()).filePath(QStringLiteral("big.scp"));
        // The QFile closes when the constructor ends, so the script is complete on disk before any
        // benchmark reads it.
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(bigScript());
    }
};

Files &files()
{
    static Files f;
    return f;
}

// QScintilla alone: the same text (as the editor keeps it) handed over.
void BM_ScintillaTakesBytes(benchmark::State &state)
{
    // The conversion happens before the loop, so only the hand-over is timed.
    const QByteArray utf8 = TextCodec::ansiToUtf8(bigScript().constData(), bigScript().size());
    QsciScintilla editor;
    editor.setUtf8(true);
    for (auto _ : state) {
        editor.SendScintilla(QsciScintilla::SCI_SETTEXT, utf8.constData());
        benchmark::DoNotOptimize(editor.SendScintilla(QsciScintilla::SCI_GETLINECOUNT));
        state.PauseTiming();
        // Clearing the text and dropping the undo history are left untimed. Each iteration then
        // starts from an empty document whose undo history does not grow.
        editor.SendScintilla(QsciScintilla::SCI_CLEARALL);
        editor.SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
        state.ResumeTiming();
    }
    // The loop ends with the text cleared, so it is set once more for the lines counter.
    editor.SendScintilla(QsciScintilla::SCI_SETTEXT, utf8.constData());
    state.counters["lines"] = double(editor.lines());
    // The counter uses the size of the source bytes, not of the UTF-8 copy, so throughput compares
    // directly with the other benchmarks.
    state.SetBytesProcessed(int64_t(state.iterations()) * bigScript().size());
}
BENCHMARK(BM_ScintillaTakesBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The page's editor taking the decoded text (no file, no decoding).
void BM_PageEditorTakesBytes(benchmark::State &state)
{
    const QByteArray utf8 = TextCodec::ansiToUtf8(bigScript().constData(), bigScript().size());
    TEd_Child page;
    for (auto _ : state) {
        page.SynEdit1->setBytes(utf8);
        state.PauseTiming();
        // Empties the editor without timing it, so every timed setBytes fills an empty page.
        page.SynEdit1->setBytes(QByteArray());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageEditorTakesBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The page: read the file, detect encoding and line ends, decode, show.
void BM_PageLoadFile(benchmark::State &state)
{
    const QString path = files().script;
    TEd_Child page;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TDocumentService::LoadFile(*page.Document(), path));
        state.PauseTiming();
        // Emptying the page between loads keeps each load from starting on the previous text.
        page.SynEdit1->setBytes(QByteArray());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bigScript().size());
}
BENCHMARK(BM_PageLoadFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Only turning the file's bytes into the editor's text.
void BM_DecodeOnly(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TextCodec::decode(bigScript()));
    state.SetBytesProcessed(int64_t(state.iterations()) * bigScript().size());
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

void BM_LineEndsOnly(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TextCodec::dominantLineEnd(bigScript()));
}
BENCHMARK(BM_LineEndsOnly)->Unit(benchmark::kMillisecond);

// Writing the bytes with a plain file write.
void BM_PlainWrite(benchmark::State &state)
{
    const QString path = QDir(files().dir.path()).filePath(QStringLiteral("plain.scp"));
    for (auto _ : state) {
        QFile f(path);
        // For QFile, WriteOnly truncates, so every pass writes the full script anew.
        f.open(QIODevice::WriteOnly);
        f.write(bigScript());
        f.close();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bigScript().size());
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Writing the bytes safely: temporary file, flushed to disk, renamed.
void BM_PlainSafeWrite(benchmark::State &state)
{
    const QString path = QDir(files().dir.path()).filePath(QStringLiteral("safe.scp"));
    for (auto _ : state) {
        QSaveFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bigScript());
        // commit replaces the target with the temporary file. A QSaveFile destroyed without commit
        // discards what was written.
        f.commit();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bigScript().size());
}
BENCHMARK(BM_PlainSafeWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The page's save: editor bytes, re-encoding, temporary file and rename.
void BM_PageSave(benchmark::State &state)
{
    TEd_Child page;
    // The load happens once, outside the loop, so only the save is timed.
    TDocumentService::LoadFile(*page.Document(), files().script);
    const QString path = QDir(files().dir.path()).filePath(QStringLiteral("saved.scp"));
    for (auto _ : state)
        benchmark::DoNotOptimize(TDocumentService::WriteTo(*page.Document(), path, false));
    state.SetBytesProcessed(int64_t(state.iterations()) * bigScript().size());
}
BENCHMARK(BM_PageSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
