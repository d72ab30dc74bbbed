#pragma once
// The part of the settings record that the preferences dialog edits.

struct TSettings;

// Copies the fields the dialog edits (font, caret shape, line numbers,
// profile, colours, tab width, the switches, the completion shortcuts, the
// game folder and the ten tool slots) from `edited` into `live`.  The rest
// of `live` (FTP login, window state of new pages, start-up notice, NOPM,
// art control) stays as it is, so values other parts of the program change
// while the dialog shows are not overwritten with older ones.
void CopyPrefsFields(const TSettings &edited, TSettings &live);
