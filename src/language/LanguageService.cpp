/*
 * Holds the language state the loader fills and the pages read: every setter stores its value and
 * emits listsLoaded(), and a change of settings decodes the two completion shortcuts again from
 * the store's key texts. The highlighter is made once, with this object as its Qt parent, and is
 * given the settings store.
 */
#include "language/LanguageService.h"

#include "base/SettingsStore.h"
#include "language/ShortCutText.h"
#include "language/SynUniSyn.h"

TLanguageService::TLanguageService(TSettingsStore &settings, QObject *parent)
    : QObject(parent), settings_(settings), highlighter_(new TSynUniSyn(this))
{
    // The highlighter gets the address of the outside store itself, so it reads the settings as
    // they stand at any time.
    highlighter_->SetSettings(&settings_);
    // Connected before any page is made: pages that take the shortcuts
    // anew on a change find them decoded already.
    connect(&settings_, &TSettingsStore::changed, this, [this] { DecodeCompletionShortCuts(); });
}

TLanguageService::~TLanguageService() = default;

void TLanguageService::setQuickInsertList(const QStringList &list)
{
    quickInsert_ = list;
    emit listsLoaded();
}

void TLanguageService::setDefnameLists(const QStringList &insert, const QStringList &display)
{
    defnameInsert_ = insert;
    defnameDisplay_ = display;
    emit listsLoaded();
}

void TLanguageService::setAllInOneLists(const QStringList &insert, const QStringList &display)
{
    allInOneInsert_ = insert;
    allInOneDisplay_ = display;
    emit listsLoaded();
}

void TLanguageService::setTemplateTexts(const QStringList &texts)
{
    templateTexts_ = texts;
    emit listsLoaded();
}

void TLanguageService::setHints(const THint &hints)
{
    hints_ = hints;
    emit listsLoaded();
}

void TLanguageService::setProfileBox(const TProfileBoxState &box)
{
    profileBox_ = box;
    emit listsLoaded();
}

void TLanguageService::setCompletionShortCuts(const QKeySequence &ac, const QKeySequence &aio)
{
    acShortCut_ = ac;
    aioShortCut_ = aio;
    emit listsLoaded();
}

// A text that no key name fits yields shortcut 0 and so an empty key sequence: "Strg+" alone turns
// that completion shortcut off. Both shortcuts are set in one call, so listsLoaded() fires once.
void TLanguageService::DecodeCompletionShortCuts(const QString &shortkeyAC, const QString &shortkeyAIO)
{
    const QKeySequence aio = ShortCutToKeySequence(TextToShortCut(shortkeyAIO));
    setCompletionShortCuts(ShortCutToKeySequence(TextToShortCut(shortkeyAC)), aio);
}

void TLanguageService::DecodeCompletionShortCuts()
{
    DecodeCompletionShortCuts(settings_.current().ShortkeyAC, settings_.current().ShortkeyAIO);
}

// Only the five completion word lists are emptied; template texts, hints, profile box and
// shortcuts keep their values.
void TLanguageService::CreateWordLists()
{
    quickInsert_.clear();
    defnameInsert_.clear();
    defnameDisplay_.clear();
    allInOneInsert_.clear();
    allInOneDisplay_.clear();
    emit listsLoaded();
}
