#include "language/LanguageService.h"

#include "base/SettingsStore.h"
#include "language/ShortCutText.h"
#include "language/SynUniSyn.h"

TLanguageService::TLanguageService(TSettingsStore &settings, QObject *parent)
    : QObject(parent), settings_(settings), highlighter_(new TSynUniSyn(this))
{
    highlighter_->SetSettings(&settings_);
    // Connected before any page is made: pages that take the shortcuts
    // anew on a change find them decoded already.
    connect(&settings_, &TSettingsStore::changed, this, [this] { DecodeCompletionShortCuts(); });
}

TLanguageService::~TLanguageService() = default;

void TLanguageService::DecodeCompletionShortCuts(const QString &shortkeyAC, const QString &shortkeyAIO)
{
    AioShortCut = ShortCutToKeySequence(TextToShortCut(shortkeyAIO));
    AcShortCut = ShortCutToKeySequence(TextToShortCut(shortkeyAC));
}

void TLanguageService::DecodeCompletionShortCuts()
{
    DecodeCompletionShortCuts(settings_.current().ShortkeyAC, settings_.current().ShortkeyAIO);
}

void TLanguageService::CreateWordLists()
{
    QuickInsertList.clear();
    DefnameInsertList.clear();
    DefnameDisplayList.clear();
    AllInOneInsertList.clear();
    AllInOneDisplayList.clear();
}
