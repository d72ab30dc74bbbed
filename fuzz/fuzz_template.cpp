// Script templates: any file bytes read and taken apart as a template, and
// a folder of such files loaded the way the start-up loader loads it.
#include "FuzzSupport.h"

#include "language/CompletionLogic.h"
#include "language/ScriptTemplates.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const QString path = FuzzFile(QStringLiteral("Vorlage.txt"), bytes);

    QStringList lines;
    const bool read = ReadTemplateLines(path, lines);
    FUZZ_CHECK(read == !bytes.contains('\0'));
    TScriptTemplate t;
    if (read && ParseTemplate(lines, t)) {
        FUZZ_CHECK(t.Body.size() <= lines.size());
        FUZZ_CHECK(lines.mid(lines.size() - t.Body.size()) == t.Body);
        const QStringList quick = t.QuickInsertLines();
        FUZZ_CHECK(quick.size() == (t.HasShortcut ? t.Body.size() + 1 : 0));
        if (t.HasShortcut) {
            QString text;
            QuickInsertText(quick, t.Shortcut, &text);
        }
        FUZZ_CHECK(t.Text().size() >= t.Body.size() * 2);
    }

    // The parts as the files of a template folder.
    QDir folder(FuzzFolder());
    folder.mkpath(QStringLiteral("Template"));
    QDir templates(folder.filePath(QStringLiteral("Template")));
    for (const QString &old : templates.entryList(QDir::Files))
        templates.remove(old);
    const QByteArrayList parts = FuzzParts(bytes, 3);
    for (int i = 0; i < parts.size(); ++i) {
        QFile f(templates.filePath(QStringLiteral("Vorlage%1.txt").arg(i)));
        if (f.open(QIODevice::WriteOnly))
            f.write(parts[i]);
    }
    const TTemplateFolder r = LoadTemplateFolder(templates.path());
    FUZZ_CHECK(!r.FolderMissing && r.Files.size() == parts.size());
    FUZZ_CHECK(r.Texts.size() == r.Files.size() && r.Captions.size() == r.Files.size());
    FUZZ_CHECK(r.Loaded.size() + r.Errors.size() == r.Files.size());
    return 0;
}
