#include "language/ColourProfiles.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "language/FileListBox.h"
#include "base/Paths.h"

#include <QDir>
#include <QFileInfo>

TProfileBoxState ProfileBox;

namespace {
const QString kInfo = QStringLiteral("INFO");
const QString kName = QStringLiteral("NAME");
const QString kKeyword = QStringLiteral("KEYWORD");
const QString kRange = QStringLiteral("RANGE");
const QString kUnknown = QStringLiteral("unbekannt");

TProfileStyle readStyle(const TIniFile &ini, const QString &section, int i)
{
    TProfileStyle s;
    s.Bold = ini.ReadInteger(section, QStringLiteral("BOLD_%1").arg(i), 0) == 1;
    s.Italic = ini.ReadInteger(section, QStringLiteral("ITALIC_%1").arg(i), 0) == 1;
    s.Underline = ini.ReadInteger(section, QStringLiteral("UNDERLINE_%1").arg(i), 0) == 1;
    s.Color = ini.ReadInteger(section, QStringLiteral("COLOR_%1").arg(i), 0);
    return s;
}

bool writeStyle(TIniFile &ini, const QString &section, int i, const TProfileStyle &s)
{
    bool ok = ini.WriteInteger(section, QStringLiteral("COLOR_%1").arg(i), s.Color);
    ok = ini.WriteInteger(section, QStringLiteral("BOLD_%1").arg(i), s.Bold ? 1 : 0) && ok;
    ok = ini.WriteInteger(section, QStringLiteral("ITALIC_%1").arg(i), s.Italic ? 1 : 0) && ok;
    ok = ini.WriteInteger(section, QStringLiteral("UNDERLINE_%1").arg(i), s.Underline ? 1 : 0) && ok;
    return ok;
}
} // namespace

QString ProfileFolder()
{
    return AppPaths::file(QStringLiteral("Profile"));
}

QString ProfileFileName(const QString &folder, int number)
{
    return QDir(folder).filePath(QStringLiteral("Profil_%1.profil").arg(number));
}

int CountProfileFiles(const QString &folder)
{
    return int(ListFolderFiles(folder, QStringLiteral("*.profil")).size());
}

QString ReadProfileName(const QString &fileName)
{
    return TIniFile(fileName).ReadString(kInfo, kName, kUnknown);
}

QStringList ReadProfileNames(const QString &folder, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << ReadProfileName(ProfileFileName(folder, i));
    return names;
}

TProfileData ReadProfile(const QString &fileName, int groups, int ranges)
{
    const TIniFile ini(fileName);
    TProfileData p;
    p.Name = ini.ReadString(kInfo, kName, kUnknown);
    p.Keywords.reserve(std::max(groups, 0));
    for (int i = 0; i < groups; ++i)
        p.Keywords.push_back(readStyle(ini, kKeyword, i));
    p.Ranges.reserve(std::max(ranges, 0));
    for (int i = 0; i < ranges; ++i)
        p.Ranges.push_back(readStyle(ini, kRange, i));
    return p;
}

bool WriteProfile(const QString &fileName, const TProfileData &profile)
{
    TIniFile ini(fileName);
    // All keys in memory first, then one write of the file.
    ini.BeginUpdate();
    bool ok = ini.WriteString(kInfo, kName, profile.Name);
    for (size_t i = 0; i < profile.Keywords.size(); ++i)
        ok = writeStyle(ini, kKeyword, int(i), profile.Keywords[i]) && ok;
    for (size_t i = 0; i < profile.Ranges.size(); ++i)
        ok = writeStyle(ini, kRange, int(i), profile.Ranges[i]) && ok;
    return ini.EndUpdate() && ok;
}
