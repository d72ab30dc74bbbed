/*
 * Reads and writes colour profile files through TIniFile, and finds profile numbers in a folder
 * listing. ProfileNumbers accepts only the exact spelling that ProfileFileName produces, so
 * ListProfiles and NextProfileNumber see only files that can be opened by number.
 * ReadProfileValues and WriteProfileValues map each keyword group or range index i to the keys
 * COLOR_i, BOLD_i, ITALIC_i and UNDERLINE_i of its section, using the shared helpers readValues
 * and writeValues.
 */
#include "language/ColourProfiles.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "language/FileListBox.h"
#include "base/Paths.h"
#include "base/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>


namespace {
const QString kInfo = QStringLiteral("INFO");
const QString kName = QStringLiteral("NAME");
const QString kKeyword = QStringLiteral("KEYWORD");
const QString kRange = QStringLiteral("RANGE");
const QString kUnknown = QStringLiteral("unbekannt");

// The default of 0 passed to each ReadInteger makes a missing key read as 0.
TProfileValues readValues(const TIniFile &ini, const QString &section, int i)
{
    TProfileValues v;
    v.Bold = ini.ReadInteger(section, QStringLiteral("BOLD_%1").arg(i), 0);
    v.Italic = ini.ReadInteger(section, QStringLiteral("ITALIC_%1").arg(i), 0);
    v.Underline = ini.ReadInteger(section, QStringLiteral("UNDERLINE_%1").arg(i), 0);
    v.Color = ini.ReadInteger(section, QStringLiteral("COLOR_%1").arg(i), 0);
    return v;
}

bool writeValues(TIniFile &ini, const QString &section, int i, const TProfileValues &v)
{
    // Each later write stands to the left of "&& ok", so it still runs after an earlier failure,
    // and the result is false if any write failed.
    bool ok = ini.WriteInteger(section, QStringLiteral("COLOR_%1").arg(i), v.Color);
    ok = ini.WriteInteger(section, QStringLiteral("BOLD_%1").arg(i), v.Bold) && ok;
    ok = ini.WriteInteger(section, QStringLiteral("ITALIC_%1").arg(i), v.Italic) && ok;
    ok = ini.WriteInteger(section, QStringLiteral("UNDERLINE_%1").arg(i), v.Underline) && ok;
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

std::vector<int> ProfileNumbers(const QStringList &fileNames)
{
    // Only the spelling ProfileFileName gives can be read under its number.
    static const QRegularExpression pattern(QStringLiteral("^Profil_(0|[1-9][0-9]{0,9})\\.profil$"));
    std::vector<int> numbers;
    for (const QString &name : fileNames) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        // The pattern allows at most ten digits, which always fit a qlonglong. The range test then
        // drops anything above ProfilMax before the narrowing cast to int.
        bool ok = false;
        const qlonglong n = m.captured(1).toLongLong(&ok);
        if (ok && n >= 0 && n <= SettingsLimits::ProfilMax)
            numbers.push_back(int(n));
    }
    // Sorting and then removing duplicates gives each number once, in ascending order, even if the
    // listing names a file twice.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

int NextProfileNumber(const QString &folder)
{
    const std::vector<int> numbers = ProfileNumbers(ListFolderFiles(folder, QStringLiteral("*.profil")));
    // Example: the numbers {0, 1, 3} give 4. Only when the highest number is ProfilMax does the
    // loop count the unbroken run from 0, so {0, 1, 2, 5, …, ProfilMax} gives 3.
    if (numbers.empty())
        return 0;
    if (numbers.back() < SettingsLimits::ProfilMax)
        return numbers.back() + 1;
    int free = 0;
    for (int n : numbers) {
        if (n != free)
            break;
        ++free;
    }
    return free;
}

int TProfileBoxState::NumberAt(int index) const
{
    // The negative index is rejected before the size_t cast, so -1 cannot wrap around to a huge
    // index.
    return index >= 0 && size_t(index) < Numbers.size() ? Numbers[size_t(index)] : -1;
}

int TProfileBoxState::IndexOf(int number) const
{
    const auto it = std::find(Numbers.begin(), Numbers.end(), number);
    return it == Numbers.end() ? -1 : int(it - Numbers.begin());
}

QString ReadProfileName(const QString &fileName)
{
    return TIniFile(fileName).ReadString(kInfo, kName, kUnknown);
}

TProfileBoxState ListProfiles(const QString &folder, const QStringList &fileNames)
{
    TProfileBoxState box;
    box.Numbers = ProfileNumbers(fileNames);
    for (int n : box.Numbers)
        box.Items << ReadProfileName(ProfileFileName(folder, n));
    return box;
}

TProfileValueData ReadProfileValues(const QString &fileName, int groups, int ranges)
{
    const TIniFile ini(fileName);
    TProfileValueData p;
    p.Name = ini.ReadString(kInfo, kName, kUnknown);
    // std::max keeps a negative count from turning into an enormous size_t for reserve. The loops
    // below then run zero times.
    p.Keywords.reserve(size_t(std::max(groups, 0)));
    for (int i = 0; i < groups; ++i)
        p.Keywords.push_back(readValues(ini, kKeyword, i));
    p.Ranges.reserve(size_t(std::max(ranges, 0)));
    for (int i = 0; i < ranges; ++i)
        p.Ranges.push_back(readValues(ini, kRange, i));
    return p;
}

bool WriteProfileValues(const QString &fileName, const TProfileValueData &profile)
{
    TIniFile ini(fileName);
    // All keys in memory first, then one write of the file.
    ini.BeginUpdate();
    bool ok = ini.WriteString(kInfo, kName, profile.Name);
    for (size_t i = 0; i < profile.Keywords.size(); ++i)
        ok = writeValues(ini, kKeyword, int(i), profile.Keywords[i]) && ok;
    for (size_t i = 0; i < profile.Ranges.size(); ++i)
        ok = writeValues(ini, kRange, int(i), profile.Ranges[i]) && ok;
    // EndUpdate performs the single file write. Its result is combined with the key results, so a
    // failed write returns false even when every key was set in memory.
    return ini.EndUpdate() && ok;
}
