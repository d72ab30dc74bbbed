/*
 * Copies the dialog's edited preference fields from one settings record into the live one, field
 * by field.
 */
#include "prefs/PrefsFields.h"

#include "base/Settings.h"

void CopyPrefsFields(const TSettings &edited, TSettings &live)
{
    // A field without a line here keeps its live value, so a newly edited preference needs its own
    // assignment.
    live.Fontname = edited.Fontname;
    live.Fontsize = edited.Fontsize;
    live.Cursor = edited.Cursor;
    live.Zeilennum = edited.Zeilennum;
    live.Profil = edited.Profil;
    live.Hintergrundfarbe = edited.Hintergrundfarbe;
    live.Tabweite = edited.Tabweite;
    live.Linecolor = edited.Linecolor;
    live.Linestate = edited.Linestate;
    live.Textfarbe = edited.Textfarbe;
    live.Objins = edited.Objins;
    live.Backup = edited.Backup;
    live.Close = edited.Close;
    live.Autosave = edited.Autosave;
    live.ShortkeyAC = edited.ShortkeyAC;
    live.ShortkeyAIO = edited.ShortkeyAIO;
    live.UODir = edited.UODir;
    live.Prg = edited.Prg;
    live.PrgName = edited.PrgName;
    live.PrgWorkDir = edited.PrgWorkDir;
    live.PrgParam = edited.PrgParam;
}
