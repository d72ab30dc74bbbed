// Colour profiles: their names listed at start (the language service's
// ProfileBox, which the preferences dialog shows), and the chosen one
// applied to the shared highlighter.

#include "shell/ProfilesController.h"

#include "base/SettingsStore.h"
#include "editor/PageHost.h"
#include "language/ColourProfiles.h"
#include "language/FileListBox.h"
#include "language/LanguageService.h"
#include "language/SynUniSyn.h"
#include "shell/StartupLoader.h"

#include <QDir>
#include <QFileInfo>

namespace {
TFontStyles styleOf(const TProfileValues &v)
{
    return FontStylesOf(v.Bold, v.Italic, v.Underline);
}
} // namespace

TProfilesController::TProfilesController(QObject *parent, TPageHost &host, TLoaderProgress &progress)
    : QObject(parent), host_(host), progress_(progress)
{
    // The list is a child of this object and is deleted with it.
    files_ = new TFileListBox(this);
}

void TProfilesController::LoadProfiles()
{
    TLanguageService &language = host_.Language();
    const QString folder = ProfileFolder();
    // A missing folder returns before ApplyProfile, so the highlighter keeps its styles and the
    // profile box stays disabled.
    if (!QFileInfo(folder).isDir()) {
        host_.AddErrorLine(QStringLiteral("Ordner %1 nicht gefunden!").arg(QDir::toNativeSeparators(folder)));
        host_.AddErrorLine(QStringLiteral("Standard Werte werden benutzt"));
        TProfileBoxState box = language.ProfileBox();
        box.Enabled = false;
        language.setProfileBox(box);
        return;
    }
    files_->setMask(QStringLiteral("*.profil"));
    files_->setDirectory(folder);
    // The profiles the folder holds, from its one listing, in number order:
    // a gap in the numbering hides no profile, and a high number costs no
    // more than a low one.
    const std::vector<int> numbers = ProfileNumbers(files_->Items());
    // A folder with no profile files changes neither the box nor the highlighter.
    if (numbers.empty())
        return;
    {
        // The block limits the painting batch to the listing and ends it before ApplyProfile
        // starts its own.
        const TProgressBatch batch = progress_.batchPainting();
        progress_.setMaximum(int(numbers.size()));
        TProfileBoxState box = language.ProfileBox();
        box.Items.clear();
        box.Numbers.clear();
        // Items and Numbers are filled in step, so row i names profile numbers[i]; ApplyProfile
        // later maps a profile number back to its row through IndexOf.
        for (size_t i = 0; i < numbers.size(); ++i) {
            progress_.setPosition(int(i));
            box.Items << ReadProfileName(ProfileFileName(folder, numbers[i]));
            box.Numbers.push_back(numbers[i]);
        }
        language.setProfileBox(box);
    }
    // The file for the settings' profile number is applied; a number of -1 is turned away inside
    // ApplyProfile.
    ApplyProfile(ProfileFileName(folder, host_.SettingsStore().current().Profil));
}

void TProfilesController::ApplyProfile(const QString &fileName)
{
    const TSettings &settings = host_.SettingsStore().current();
    if (settings.Profil == -1)
        return;
    TSynUniSyn *syn = host_.Highlighter();
    // Without a highlighter both counts are 0, but the file is still read and its profile is still
    // selected in the box.
    const int groups = syn ? syn->SymbolGroupCount() : 0;
    const int ranges = syn ? syn->RangeCount() : 0;
    const TProfileValueData p = ReadProfileValues(fileName, groups, ranges);
    progress_.setTitle(QStringLiteral("Lade Profil ") + p.Name);
    if (syn) {
        const TProgressBatch batch = progress_.batchPainting();
        syn->BeginUpdate();
        progress_.setMaximum(groups);
        for (int i = 0; i < groups; ++i) {
            progress_.setPosition(i);
            // Every group and range takes the background colour from the settings, not from the
            // profile.
            syn->SetKeywordStyle(i, p.Keywords[size_t(i)].Color, settings.Hintergrundfarbe,
                                 styleOf(p.Keywords[size_t(i)]));
        }
        // The progress bar is reused, with its maximum reset for the ranges after the groups.
        progress_.setMaximum(ranges);
        for (int i = 0; i < ranges; ++i) {
            progress_.setPosition(i);
            syn->SetRangeStyle(i, p.Ranges[size_t(i)].Color, settings.Hintergrundfarbe,
                               styleOf(p.Ranges[size_t(i)]));
        }
        syn->EndUpdate();
    }
    TLanguageService &language = host_.Language();
    TProfileBoxState box = language.ProfileBox();
    // The box shows the row of the applied profile number.
    box.ItemIndex = box.IndexOf(settings.Profil);
    language.setProfileBox(box);
}
