#pragma once
// What the fuzz targets share: an offscreen application, a scratch folder
// for the readers that take a file name, the input cut into parts, and a
// check that stops the run with a message when a property fails.

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

// Stops the run (libFuzzer keeps the input) when cond is false.
#define FUZZ_CHECK(cond) \
    do { \
        if (!(cond)) \
            FuzzFail(#cond, __FILE__, __LINE__); \
    } while (0)

[[noreturn]] void FuzzFail(const char *what, const char *file, int line);

// The input bytes as a QByteArray (a copy, so readers see their own memory
// whose end ASan guards).
QByteArray FuzzBytes(const uint8_t *data, size_t size);

// The text a page shows for the editor's bytes (as the page's Text() makes
// it: U+FEFF kept, each byte of no valid UTF-8 as U+DC80 + byte).
QString FuzzPageText(QByteArrayView utf8);

// Writes bytes to a file of that name in the run's scratch folder and
// returns its path.
QString FuzzFile(const QString &name, const QByteArray &bytes);
// The run's scratch folder (created once, removed at exit).
QString FuzzFolder();

// The input cut at every "\n===\n" into at most maxParts parts (the last
// takes the rest); missing parts are empty.
QByteArrayList FuzzParts(const QByteArray &bytes, int maxParts);
