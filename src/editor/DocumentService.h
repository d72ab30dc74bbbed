#pragma once
// Loading, saving and save-as of a document: the one service that moves a
// script between a document and the disk (or, for a document from an FTP
// server, the server), through the file module.  It works on the document;
// what it needs of the page that shows it (the window its questions belong
// to, the settings, the folds put back, the way to the server) it asks the
// document's site.  What becomes of the document is told by the document's
// own signals (caption, state, loaded, notice), which the window connects
// once per page.
//
// Every operation does nothing (and Save returns true) while the document is
// read-only: a script check or re-indent runs on it.

#include <QByteArray>
#include <QString>

class QWidget;
class TPageDocument;
struct TSettings;

// What the service needs of the page that shows a document; the page gives
// itself to its document (TPageDocument::SetSite).  A document without a
// site saves with the default settings, asks with no window, has no folds
// to put back and reaches no server.
class TDocumentSite
{
public:
    virtual ~TDocumentSite() = default;
    // The window the questions and messages belong to.
    virtual QWidget *DialogParent() = 0;
    // The settings saving follows (Backup, Autosave).
    virtual const TSettings &settings() const = 0;
    // The folder a new document's save dialog starts in (empty: none).
    virtual QString StartFolder() const = 0;
    // The whole text as its file holds it, folded sections put back; false
    // (after telling the user) when a fold cannot be put back.
    virtual bool UnfoldedBytes(QByteArray &utf8) = 0;
    // Sends the document to the FTP server it came from; false when it did
    // not arrive (the user has been told).
    virtual bool SendToServer() = 0;
};

class TDocumentService
{
public:
    // Texts of the save dialog (the open dialog shares the filter).
    static QString SaveDialogTitle();   // "Vandor Script speichern..."
    static QString FileFilter();        // scripts, text files, all files

    // Puts the decoded text of the file into the document and takes over its
    // format; nothing else changes.  False (after telling the user) when the
    // file cannot be read.
    static bool ReadText(TPageDocument &doc, const QString &path);
    // ReadText, then the document is the file's: origin File, its name,
    // state Saved, the file's stamp as read; announced by loaded().
    static bool LoadFile(TPageDocument &doc, const QString &path);
    // Writes the document's text (folds put back) to a file, with the old
    // file as its ".bak" when `backup` (and the settings' Backup).  Shows a
    // German error and returns false on failure; the file on disk is then
    // untouched and the document stays as it was.
    static bool WriteTo(TPageDocument &doc, const QString &path, bool backup);
    // To the server for an FTP document; to its file when that exists
    // (asking first when another program changed the file since the
    // document read or wrote it); else SaveAs.  False when nothing was
    // written.
    static bool Save(TPageDocument &doc);
    // Asks for a name (and before overwriting), writes there, takes the name.
    static bool SaveAs(TPageDocument &doc);
    // "%s speichern?" (or straight away with the settings' Autosave); the
    // result of the save, or true when nothing was saved.
    static bool AskSave(TPageDocument &doc);
    // Sends an FTP document to its server; the document is saved unless its
    // text changed while it travelled.  Its page refuses to close meanwhile.
    static bool SaveToFTP(TPageDocument &doc);
};
