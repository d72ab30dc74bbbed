/*
 * Plain helpers behind section folding: reading an entry's first line, finding a free store slot,
 * testing whether a line appears in the store, building and splitting fold entries, laying out the
 * page for folds that could not be put back, and the warning texts.
 */
#include "editor/FoldModel.h"

// Cuts at whichever of CR or LF comes first, so "a\r\nb" gives "a"; text without either comes back
// whole.
QString FirstLineOf(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return text.left(i);
    }
    return text;
}

int FreeFoldSlot(const FoldStore &folds)
{
    int i = 0;
    while (i < FoldSlotCount && !folds[i].isEmpty())
        ++i;
    // Slots 0..49 all full leaves i at 50, which gives -1, so slot 50 is never handed out.
    return i < MaxFolds ? i : -1;
}

bool FoldStoreHolds(const FoldStore &folds, const QString &line)
{
    if (!line.startsWith(QLatin1Char('[')))
        return false;
    for (const QString &e : folds) {
        // A substring match anywhere in the entry, so "[Ab" counts as held by an entry containing
        // "[Abc]".
        if (!e.isEmpty() && e.contains(line))
            return true;
    }
    return false;
}

bool IsEofHeader(const QString &trimmed)
{
    return trimmed.compare(QLatin1String("[EOF]"), Qt::CaseInsensitive) == 0;
}

QString MakeFoldEntry(const QString &trimmedHeader, const QStringList &bodyLines)
{
    QString e = trimmedHeader;
    for (const QString &l : bodyLines) {
        // Lines are joined by CR alone, so SplitFoldEntry gives back the same lines only when no
        // body line holds a CR.
        e += QLatin1Char('\r');
        e += l;
    }
    return e;
}

QStringList SplitFoldEntry(const QString &entry)
{
    return entry.split(QLatin1Char('\r'));
}

QStringList LostFoldsPageLines(const QStringList &entries)
{
    QStringList out;
    for (const QString &e : entries) {
        if (e.isEmpty())
            continue;
        out += SplitFoldEntry(e);
        // The cut separator follows every entry, the last one included.
        out << QString() << QStringLiteral("<--------->Cut<--------->") << QString();
    }
    return out;
}

QString FoldLimitHint()
{
    return QString::fromUtf8("Hinweis: falten ist auf maximal %1 pro Seite beschränkt.").arg(MaxFolds);
}

QString FoldsLostWarning()
{
    return QString::fromUtf8(
        "Es wurden nicht alle gefalteten Blöcke gefunden.\n"
        "Möglicherweise wurde die gefaltete Zeile im Text geändert oder gelöscht\n"
        "Daher kann die Zeile nicht mehr korrekt erkannt und entfaltet werden.\n\n"
        "Alle nicht entfaltbaren Blöcke werden nach dem klick auf OK in ein Extra Editor Fenster geschrieben");
}

QString SaveRefusedWarning()
{
    return QString::fromUtf8(
        "Es konnten nicht alle gefalteten Blöcke zum speichern wieder hergestellt werden.\n\n"
        "Möglicherweise wurde die gefaltete Zeile im Text geändert oder gelöscht.\n"
        "Daher kann die Zeile nicht mehr korrekt erkannt und entfaltet werden\n"
        "Bitte den Text mittels \"Alles Entfalten\" wieder herstellen und ggf. fehlende Textblöcke einsetzen.\n\n"
        "Der Speicher-Vorgang wurde NICHT ausgeführt!");
}
