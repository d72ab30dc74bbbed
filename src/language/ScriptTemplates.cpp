/*
 * Reads template files and splits each one into a caption, an optional shortcut and a body. It
 * then gathers the templates of a folder into one result. LoadTemplateFiles takes each file
 * through ReadTemplateLines and then ParseTemplate. A file that fails either step is reported and
 * skipped, and its slots stay empty.
 */
#include "language/ScriptTemplates.h"

#include "language/DataFiles.h"
#include "base/FileIO.h"
#include "language/FileListBox.h"
#include "base/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QString TScriptTemplate::Text() const
{
    QString t;
    for (const QString &l : Body) {
        t += l;
        t += QStringLiteral("\r\n");
    }
    return t;
}

QStringList TScriptTemplate::QuickInsertLines() const
{
    QStringList out;
    if (!HasShortcut)
        return out;
    out << Shortcut;
    for (const QString &l : Body)
        out << QLatin1Char('=') + l;
    return out;
}

bool ReadTemplateLines(const QString &fileName, QStringList &lines)
{
    QByteArray bytes;
    if (!FileIO::read(fileName, MaxTemplateFileSize, bytes) || bytes.contains('\0'))
        return false;
    lines = TextCodec::decodeLines(bytes);
    return true;
}

bool ParseTemplate(QStringList lines, TScriptTemplate &out)
{
    TScriptTemplate t;
    // Caption line.
    if (lines.isEmpty())
        return false;
    if (lines.first().toUpper().contains(QStringLiteral("INFO="))) {
        // Everything after the first five characters becomes the caption: "INFO=Loop" gives
        // "Loop".
        t.Caption = lines.first().mid(5);
        lines.removeFirst();
    } else {
        t.Caption = QStringLiteral("Unbekannt");
    }
    // Shortcut line, right after the caption line.
    if (lines.isEmpty())
        return false;
    if (lines.first().toUpper().contains(QStringLiteral("SHOT="))) {
        t.HasShortcut = true;
        t.Shortcut = lines.first().mid(5);
        // A "SHOT=" with nothing after it makes the caption the shortcut, so the template still
        // gets a completion entry.
        if (t.Shortcut.isEmpty())
            t.Shortcut = t.Caption;
        lines.removeFirst();
    }
    t.Body = lines;
    out = t;
    return true;
}

TTemplateFolder LoadTemplateFolder(const QString &folder, const std::function<void(int)> &progress)
{
    return LoadTemplateFiles(folder, ListFolderFiles(folder, QStringLiteral("*.txt")), progress);
}

TTemplateFolder LoadTemplateFiles(const QString &folder, const QStringList &files,
                                  const std::function<void(int)> &progress)
{
    TTemplateFolder r;
    // Texts starts with one empty entry, so a missing folder or an empty file list still yields a
    // TemplateTexts of one element.
    r.Texts << QString();
    if (!QFileInfo(folder).isDir()) {
        r.FolderMissing = true;
        r.Errors << LoadWarning(QDir::toNativeSeparators(folder));
        return r;
    }
    r.Files = files;
    // Resizing keeps the first entry and pads with empty strings. With three files where the
    // second fails, Texts ends as {body0, "", body2}, Captions as {cap0, "", cap2} and Loaded as
    // {0, 2}.
    r.Texts.resize(std::max<qsizetype>(files.size(), 1));
    r.Captions.resize(files.size());
    for (int i = 0; i < r.Files.size(); ++i) {
        if (progress)
            progress(i);
        const QString path = QDir(folder).filePath(r.Files.at(i));
        QStringList lines;
        TScriptTemplate t;
        if (!ReadTemplateLines(path, lines) || !ParseTemplate(lines, t)) {
            r.Errors << QStringLiteral("Fehler: %1 konnte nicht geladen werden.")
                            .arg(QDir::toNativeSeparators(path));
            continue;
        }
        r.QuickInsert << t.QuickInsertLines();
        r.Texts[i] = t.Text();
        r.Captions[i] = t.Caption;
        r.Loaded << i;
    }
    return r;
}
