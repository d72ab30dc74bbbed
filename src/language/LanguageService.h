#pragma once
// What the program knows of the script language while it runs: the one
// highlighter of every page, the word lists and hint groups of completion,
// the template texts and the two completion shortcuts.  Made at the start
// beside the settings store, filled by the start-up loader and handed to
// the pages (completion), the preferences (shortcuts) and the templates.

#include "language/ColourProfiles.h"
#include "language/WordLists.h"

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>

class TSettingsStore;
class TSynUniSyn;

class TLanguageService : public QObject
{
    Q_OBJECT
public:
    // The highlighter takes the editor font and colours from `settings`,
    // and the completion shortcuts follow its ShortkeyAC / ShortkeyAIO
    // whenever the settings are applied.
    explicit TLanguageService(TSettingsStore &settings, QObject *parent = nullptr);
    ~TLanguageService() override;

    // The one highlighter of every page (never null).
    TSynUniSyn *highlighter() const { return highlighter_; }
    TSettingsStore &settings() const { return settings_; }

    // --- what the loader fills: read here, set through the setters below,
    // each of which announces itself with listsLoaded() -----------------------

    // Template auto-completion: "QuickInsert.dat", then the template entries.
    const QStringList &QuickInsertList() const { return quickInsert_; }
    // Defname pop-up: bracketed lines (insert) and the other lines (display).
    const QStringList &DefnameInsertList() const { return defnameInsert_; }
    const QStringList &DefnameDisplayList() const { return defnameDisplay_; }
    // All-in-one pop-up: value parts (insert) and key parts (display).
    const QStringList &AllInOneInsertList() const { return allInOneInsert_; }
    const QStringList &AllInOneDisplayList() const { return allInOneDisplay_; }
    // The template bodies (filled by the template loader).
    const QStringList &TemplateTexts() const { return templateTexts_; }
    // The hint groups of "Hint.dat".
    const THint &Hints() const { return hints_; }
    // The colour profiles the profile folder holds (listed at start), as
    // the preferences' profile box shows them.
    const TProfileBoxState &ProfileBox() const { return profileBox_; }
    // Completion shortcuts, decoded from the settings' ShortkeyAC /
    // ShortkeyAIO; empty for none.
    const QKeySequence &AcShortCut() const { return acShortCut_; }
    const QKeySequence &AioShortCut() const { return aioShortCut_; }

    void setQuickInsertList(const QStringList &list);
    // The two lists of a pop-up stay parallel: they are set together.
    void setDefnameLists(const QStringList &insert, const QStringList &display);
    void setAllInOneLists(const QStringList &insert, const QStringList &display);
    void setTemplateTexts(const QStringList &texts);
    void setHints(const THint &hints);
    void setProfileBox(const TProfileBoxState &box);

    void setCompletionShortCuts(const QKeySequence &ac, const QKeySequence &aio);
    // Decodes both shortcuts from their key texts ("Umsch+Leerzeichen",
    // "Strg+Y").
    void DecodeCompletionShortCuts(const QString &shortkeyAC, const QString &shortkeyAIO);
    // The same from the settings as they stand.
    void DecodeCompletionShortCuts();

    // Empties the five word lists (in the order the loader creates them).
    void CreateWordLists();

signals:
    // A word list, the template texts, the hint groups, the profile box or
    // the completion shortcuts were set.  Pages copy the lists when they
    // are made, so an open page keeps the lists it was made with.
    void listsLoaded();

private:
    TSettingsStore &settings_;
    TSynUniSyn *highlighter_;
    QStringList quickInsert_;
    QStringList defnameInsert_;
    QStringList defnameDisplay_;
    QStringList allInOneInsert_;
    QStringList allInOneDisplay_;
    QStringList templateTexts_;
    THint hints_;
    TProfileBoxState profileBox_;
    QKeySequence acShortCut_;
    QKeySequence aioShortCut_;
};
