#pragma once
// Loading, saving, backups and save-as of a page's document: the one service
// that moves a script between a document and the disk (or, for a page from
// an FTP server, the server).  It works on the page's document and its file
// module writes; the page is only where its questions and messages appear
// and what the window is told about (through the page's host).  The page's
// LoadFile, Save, SaveAs, MakeBackup and AskSave hand their work to it.
//
// Every operation does nothing (and Save returns true) while the document is
// read-only: a script check or re-indent runs on it.

#include <QString>

class TEd_Child;

class TDocumentService
{
public:
    // Puts the decoded text of the file into the document and takes over its
    // format; nothing else changes.  False (after telling the user) when the
    // file cannot be read.
    static bool ReadText(TEd_Child *page, const QString &path);
    // ReadText, then the document is the file's: origin File, its name,
    // state Saved; the window refreshes status, tree and recent files.
    static bool Load(TEd_Child *page, const QString &path);
    // Writes the document's text (folds put back) to a file, with the old
    // file as its ".bak" when `backup` (and the settings' Backup).  Shows a
    // German error and returns false on failure; the file on disk is then
    // untouched and the document stays as it was.
    static bool WriteTo(TEd_Child *page, const QString &path, bool backup);
    // To the server for an FTP page; to its file when that exists; else
    // SaveAs.  False when nothing was written.
    static bool Save(TEd_Child *page);
    // Asks for a name (and before overwriting), writes there, takes the name.
    static bool SaveAs(TEd_Child *page);
    // The document's file to its ".bak" (the settings' Backup); tells the user
    // when that fails.
    static void MakeBackup(TEd_Child *page, const QString &path);
    // "%s speichern?" (or straight away with the settings' Autosave); the
    // result of the save, or true when nothing was saved.
    static bool AskSave(TEd_Child *page);
    // Sends an FTP page to its server; the document is saved unless its text
    // changed while it travelled.  The page refuses to close meanwhile.
    static bool SaveToFTP(TEd_Child *page);
};
