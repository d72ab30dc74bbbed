// Colour profiles: their names listed at start (the language service's
// ProfileBox, which the preferences dialog shows), and the chosen one
// applied to the shared highlighter.

#include "shell/TForm1.h"
#include "shell/ProgressPanelController.h"

#include "language/ColourProfiles.h"
#include "language/FileListBox.h"
#include "language/SynUniSyn.h"
#include "base/SettingsStore.h"
#include "language/LanguageService.h"
#include "shell/StartupLoader.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

namespace {
TFontStyles styleOf(const TProfileValues &v)
{
    return FontStylesOf(v.Bold, v.Italic, v.Underline);
}
} // namespace

void TForm1::LoadProfiles()
{
    const QString folder = ProfileFolder();
    if (!QFileInfo(folder).isDir()) {
        AddErrorLine(QStringLiteral("Ordner %1 nicht gefunden!").arg(QDir::toNativeSeparators(folder)));
        AddErrorLine(QStringLiteral("Standard Werte werden benutzt"));
        language_.ProfileBox.Enabled = false;
        return;
    }
    JvFileListBox2->setMask(QStringLiteral("*.profil"));
    JvFileListBox2->setDirectory(folder);
    // The profiles the folder holds, from its one listing, in number order:
    // a gap in the numbering hides no profile, and a high number costs no
    // more than a low one.
    const std::vector<int> numbers = ProfileNumbers(JvFileListBox2->Items());
    if (numbers.empty())
        return;
    {
        const TProgressBatch batch = progress_->batchPainting();
        progress_->setMaximum(int(numbers.size()));
        language_.ProfileBox.Items.clear();
        language_.ProfileBox.Numbers.clear();
        for (size_t i = 0; i < numbers.size(); ++i) {
            progress_->setPosition(int(i));
            language_.ProfileBox.Items << ReadProfileName(ProfileFileName(folder, numbers[i]));
            language_.ProfileBox.Numbers.push_back(numbers[i]);
        }
    }
    ApplyProfile(ProfileFileName(folder, settings().Profil));
}

void TForm1::ApplyProfile(const QString &fileName)
{
    if (settings().Profil == -1)
        return;
    TSynUniSyn *syn = Highlighter();
    const int groups = syn ? syn->SymbolGroupCount() : 0;
    const int ranges = syn ? syn->RangeCount() : 0;
    const TProfileValueData p = ReadProfileValues(fileName, groups, ranges);
    progress_->setTitle(QStringLiteral("Lade Profil ") + p.Name);
    if (syn) {
        const TProgressBatch batch = progress_->batchPainting();
        syn->BeginUpdate();
        progress_->setMaximum(groups);
        for (int i = 0; i < groups; ++i) {
            progress_->setPosition(i);
            syn->SetKeywordStyle(i, p.Keywords[size_t(i)].Color, settings().Hintergrundfarbe,
                                 styleOf(p.Keywords[size_t(i)]));
        }
        progress_->setMaximum(ranges);
        for (int i = 0; i < ranges; ++i) {
            progress_->setPosition(i);
            syn->SetRangeStyle(i, p.Ranges[size_t(i)].Color, settings().Hintergrundfarbe,
                               styleOf(p.Ranges[size_t(i)]));
        }
        syn->EndUpdate();
    }
    language_.ProfileBox.ItemIndex = language_.ProfileBox.IndexOf(settings().Profil);
}
