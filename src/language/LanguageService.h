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

    // Template auto-completion: "QuickInsert.dat", then the template entries.
    QStringList QuickInsertList;
    // Defname pop-up: bracketed lines (insert) and the other lines (display).
    QStringList DefnameInsertList;
    QStringList DefnameDisplayList;
    // All-in-one pop-up: value parts (insert) and key parts (display).
    QStringList AllInOneInsertList;
    QStringList AllInOneDisplayList;
    // The template bodies (filled by the template loader).
    QStringList TemplateTexts;
    // The hint groups of "Hint.dat".
    THint Hints;

    // The colour profiles the profile folder holds (listed at start), as
    // the preferences' profile box shows them.
    TProfileBoxState ProfileBox;

    // Completion shortcuts, decoded from the settings' ShortkeyAC /
    // ShortkeyAIO; empty for none.
    QKeySequence AcShortCut;
    QKeySequence AioShortCut;
    // Decodes both from their key texts ("Umsch+Leerzeichen", "Strg+Y").
    void DecodeCompletionShortCuts(const QString &shortkeyAC, const QString &shortkeyAIO);
    // The same from the settings as they stand.
    void DecodeCompletionShortCuts();

    // Empties the five word lists (in the order the loader creates them).
    void CreateWordLists();

private:
    TSettingsStore &settings_;
    TSynUniSyn *highlighter_;
};
