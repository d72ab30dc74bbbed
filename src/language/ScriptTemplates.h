#pragma once
// Script templates: "*.txt" files in the folder "Template" beside the
// program.  A template may start with a caption line "INFO=<caption>" and a
// shortcut line "SHOT=<shortcut>"; the rest is the text it inserts.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Template files larger than this are refused (they would be no template).
constexpr qint64 MaxTemplateFileSize = 1024 * 1024;

// One template taken apart.
struct TScriptTemplate {
    QString Caption;         // menu caption, "Unbekannt" without caption line
    bool HasShortcut = false;
    QString Shortcut;        // completion shortcut (the caption when empty)
    QStringList Body;        // the lines it inserts
    // The body as inserted: every line followed by CR LF.
    QString Text() const;
    // Its entry for the template auto-completion list: the shortcut, then
    // "=" and each body line.  Empty without a shortcut line.
    QStringList QuickInsertLines() const;
};

// Reads a template file into lines.  False for a file that is missing,
// unreadable, a folder, larger than MaxTemplateFileSize, or binary (holding
// a NUL byte).
bool ReadTemplateLines(const QString &fileName, QStringList &lines);

// Takes the header lines off.  False when a header line is looked for and
// no line is left: an empty file, or a file that ends with its caption line.
bool ParseTemplate(QStringList lines, TScriptTemplate &out);

// The whole folder, without any window: what the loader turns into menu
// entries.
struct TTemplateFolder {
    bool FolderMissing = false;
    QStringList Files;        // file names in list order
    QStringList Texts;        // TemplateTexts: one body per file, at least one entry
    QList<int> Loaded;        // indices of the templates that loaded
    QStringList Captions;     // caption per file (empty for failed ones)
    QStringList QuickInsert;  // entries to append to the completion list
    QStringList Errors;       // error-list lines
};

// Loads every "*.txt" of the folder in case-insensitive name order.
// `progress(i)` is called before file i is loaded.
TTemplateFolder LoadTemplateFolder(const QString &folder,
                                   const std::function<void(int)> &progress = {});
// The same for a given list of file names (those of the file list box).
TTemplateFolder LoadTemplateFiles(const QString &folder, const QStringList &files,
                                  const std::function<void(int)> &progress = {});
