/*
 * Finds the icon for a tool program. A .desktop file gives its own Icon key. Any other existing
 * file is matched against every desktop entry under the applications folders, comparing the
 * canonical paths of its Exec program and of its TryExec value. The first match with a usable icon
 * wins, else the theme icon named after the file's base name. iconOfName turns an icon name into
 * an icon, and defaultImage draws the fallback picture.
 */
#include "prefs/ProgramIcon.h"

#include "base/IniFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>

namespace {

const QString kEntry = QStringLiteral("Desktop Entry");

// An icon named in a desktop entry: a file path or a theme name.
QIcon iconOfName(const QString &name)
{
    if (name.isEmpty())
        return QIcon();
    // An absolute name counts only if it is an existing file.
    if (QFileInfo(name).isAbsolute())
        return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    // Pixmap fallback: each data folder in order, and within it png, then svg, then xpm.
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        for (const char *ext : {".png", ".svg", ".xpm"}) {
            const QString f = QDir(dir).filePath(QStringLiteral("pixmaps/") + name + QLatin1String(ext));
            if (QFileInfo(f).isFile())
                return QIcon(f);
        }
    }
    return QIcon();
}

// The program an Exec line starts: its first word (quotes removed), after
// an "env" with its variable settings.
QString programOfExec(const QString &exec)
{
    QStringList words;
    QString cur;
    bool quoted = false, any = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // A quote toggles quoting and marks the word as present, so an empty "" still counts as a
        // word.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c == QLatin1Char('\\') && quoted && i + 1 < exec.size()) {
            cur += exec.at(++i);
        } else if (c.isSpace() && !quoted) {
            if (any || !cur.isEmpty())
                words << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
        }
    }
    if (any || !cur.isEmpty())
        words << cur;
    int i = 0;
    // For env LANG=C "/opt/my tool/run" -x the words are env, LANG=C, /opt/my tool/run and -x, and
    // /opt/my tool/run is returned.
    if (i < words.size() && words[i] == QLatin1String("env")) {
        ++i;
        while (i < words.size() && words[i].contains(QLatin1Char('=')))
            ++i;
    }
    // An empty line or one holding only env assignments gives an empty string.
    return i < words.size() ? words[i] : QString();
}

QString canonical(const QString &path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so the absolute path is used and
    // comparison still works.
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

// The full path of a program named in an Exec or TryExec line.
QString resolveProgram(const QString &word)
{
    if (word.isEmpty())
        return QString();
    // A slash means a relative or absolute path. A bare name is searched on the executable search
    // path, and an unfound name gives an empty string.
    if (word.contains(QLatin1Char('/')))
        return canonical(word);
    const QString found = QStandardPaths::findExecutable(word);
    return found.isEmpty() ? QString() : canonical(found);
}

} // namespace

namespace ProgramIcon {

QStringList desktopEntryFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

QIcon forProgram(const QString &program)
{
    const QFileInfo fi(program);
    if (program.isEmpty() || !fi.isFile())
        return QIcon();
    if (fi.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return iconOfName(TIniFile(program).ReadString(kEntry, QStringLiteral("Icon"), QString()));

    // The target is non-empty here because program is an existing file, so an unresolved Exec or
    // TryExec value never matches.
    const QString target = canonical(program);
    for (const QString &folder : desktopEntryFolders()) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const TIniFile entry(it.next());
            const QString exec = programOfExec(entry.ReadString(kEntry, QStringLiteral("Exec"), QString()));
            const QString tryExec = entry.ReadString(kEntry, QStringLiteral("TryExec"), QString());
            // TryExec is resolved as written, without the word splitting applied to Exec.
            if (resolveProgram(exec) == target || resolveProgram(tryExec) == target) {
                const QIcon icon = iconOfName(entry.ReadString(kEntry, QStringLiteral("Icon"), QString()));
                // A matching entry whose icon cannot be found is passed over and the search goes
                // on.
                if (!icon.isNull())
                    return icon;
            }
        }
    }
    // completeBaseName drops only the last suffix: "tool.sh" gives "tool", "a.b.sh" gives "a.b".
    const QString name = fi.completeBaseName();
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return QIcon();
}

QIcon forProgramOrDefault(const QString &program)
{
    const QIcon icon = forProgram(program);
    return icon.isNull() ? QIcon(defaultImage()) : icon;
}

QPixmap defaultImage()
{
    // Starts fully transparent, so only the drawn window shows.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Antialiasing off keeps the one-pixel frame and bars on exact pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // A program window: frame, blue title bar, three buttons.
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(236, 236, 240));
    p.drawRect(2, 4, 27, 23);
    p.fillRect(3, 5, 26, 5, QColor(10, 36, 106));
    p.fillRect(5, 13, 10, 3, QColor(128, 128, 128));
    p.fillRect(5, 18, 16, 3, QColor(128, 128, 128));
    p.fillRect(5, 23, 7, 2, QColor(128, 128, 128));
    return pm;
}

} // namespace ProgramIcon
