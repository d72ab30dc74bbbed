#pragma once
// Colour profiles: "Profile/Profil_<n>.profil" beside the program, INI text
// with the sections INFO (NAME), KEYWORD and RANGE (COLOR_i, BOLD_i,
// ITALIC_i, UNDERLINE_i per keyword group or range i; a flag is on only
// when it is exactly 1).  Profiles are numbered from 0 (the settings'
// Profil holds the number, -1: no profile).  The preferences dialog's
// profile box lists the profiles the folder holds, in number order; with
// the numbers 0 to n-1 an entry's place in the box is its number.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The profile box of the preferences dialog as the loader leaves it: the
// names in number order with the number of each, the selected entry (-1:
// none) and whether the profile controls (box, its label, "Speichern
// als...") are usable.  The preferences dialog shows this state.
struct TProfileBoxState {
    QStringList Items;
    std::vector<int> Numbers;   // the profile number of each entry
    int ItemIndex = -1;
    bool Enabled = true;

    // The number of entry `index`; -1 when there is no such entry.
    int NumberAt(int index) const;
    // The entry of profile `number`; -1 when the box does not list it.
    int IndexOf(int number) const;
};

// The program's profile folder.
QString ProfileFolder();
// "<folder>/Profil_<number>.profil".
QString ProfileFileName(const QString &folder, int number);
// Number of files matching "*.profil" in the folder (0 when it is missing).
int CountProfileFiles(const QString &folder);
// The profile numbers among file names (a folder's listing): each name
// "Profil_<n>.profil" with n in decimal as ProfileFileName writes it (no
// sign, no leading zero, 0 to ProfilMax), ascending.  Other names are no
// profiles.  The cost follows the number of names, not the numbers.
std::vector<int> ProfileNumbers(const QStringList &fileNames);
// The number a new profile gets: one above the highest profile number of
// the folder (0 when there is none), so that it comes last and never names
// an existing profile when the numbering has gaps; the lowest free number
// when the highest is ProfilMax.
int NextProfileNumber(const QString &folder);

// NAME of INFO, "unbekannt" when missing.
QString ReadProfileName(const QString &fileName);
// The box entries of the folder's profiles: the name read from each
// profile file among `fileNames` (the folder's listing, see ProfileNumbers)
// with its number, in number order; one file read per profile.  Nothing
// is selected.
TProfileBoxState ListProfiles(const QString &folder, const QStringList &fileNames);

// The four values of one keyword group or range as the file holds them.
// A flag keeps whatever number was read (only 1 means on), so a profile
// read and written again keeps its values.
struct TProfileValues {
    int32_t Color = 0;
    int32_t Bold = 0;
    int32_t Italic = 0;
    int32_t Underline = 0;
    bool operator==(const TProfileValues &o) const
    {
        return Color == o.Color && Bold == o.Bold && Italic == o.Italic && Underline == o.Underline;
    }
};

struct TProfileValueData {
    QString Name;
    std::vector<TProfileValues> Keywords;  // by keyword group index
    std::vector<TProfileValues> Ranges;    // by range index
};

// Reads the values of `groups` keyword groups and `ranges` ranges; missing
// keys and values that are no integer read as 0.  A missing file reads as
// all 0 with the name "unbekannt".
TProfileValueData ReadProfileValues(const QString &fileName, int groups, int ranges);
// Writes NAME, then COLOR_i, BOLD_i, ITALIC_i, UNDERLINE_i of every keyword
// group, then those of every range, into the file key by key: other keys,
// comments and the spelling of existing key names stay.  False when the
// file could not be written (nothing is changed then).
bool WriteProfileValues(const QString &fileName, const TProfileValueData &profile);

// The highlighter's colour value (0x00BBGGRR) as red, green, blue.
inline int ProfileRed(int32_t c) { return c & 0xFF; }
inline int ProfileGreen(int32_t c) { return (c >> 8) & 0xFF; }
inline int ProfileBlue(int32_t c) { return (c >> 16) & 0xFF; }
