#include "FuzzSupport.h"

#include "base/TextCodec.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> &scratch()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

// The font library keeps what it reads for good; nothing of it is ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// Runs once before the first input: widgets need an application, and the
// offscreen platform needs no display.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own messages would drown libFuzzer's.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    static int appArgc = 1;
    static char *appArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    new QApplication(appArgc, appArgv);
    // In memory where the system offers it: the readers' files are written
    // for every input, and saving syncs them to disk.
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    scratch() = std::make_unique<QTemporaryDir>(base + QStringLiteral("/pendrake-fuzz-XXXXXX"));
    std::atexit([] { scratch().reset(); });
    return 0;
}

void FuzzFail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "\n%s:%d: property failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

QByteArray FuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString FuzzPageText(QByteArrayView utf8)
{
    return TextCodec::utf8ToText(utf8.data(), utf8.size());
}

QString FuzzFolder()
{
    return scratch()->path();
}

QString FuzzFile(const QString &name, const QByteArray &bytes)
{
    const QString path = scratch()->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        FuzzFail("the scratch file can be written", __FILE__, __LINE__);
    return path;
}

QByteArrayList FuzzParts(const QByteArray &bytes, int maxParts)
{
    QByteArrayList parts;
    qsizetype from = 0;
    while (parts.size() + 1 < maxParts) {
        const qsizetype at = bytes.indexOf("\n===\n", from);
        if (at < 0)
            break;
        parts << bytes.mid(from, at - from);
        from = at + 5;
    }
    parts << bytes.mid(from);
    while (parts.size() < maxParts)
        parts << QByteArray();
    return parts;
}
