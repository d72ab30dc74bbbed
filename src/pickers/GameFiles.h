#pragma once
// Files of the game client's folder (the setting UODir).

#include <QString>

class QFile;

// The folder with a separator at its end ("/" is added unless the folder
// already ends with "/"; a "\" is part of the folder's name).
QString GameFolderWithSeparator(const QString &folder);

// The path of a file of the game folder.  Copies of the folder made on Linux
// often carry other cases ("hues.mul", "ARTIDX.MUL"), so when the name as
// written is no file, an entry of the folder whose name differs only in case
// is taken.  When there is none, the name as written, for messages.
QString GameFilePath(const QString &folder, const QString &name);

// How opening a game file went.
enum class GameFileOpen {
    Opened,      // a regular file, open for reading
    Missing,     // no such file, or something under that name that is no
                 // regular file (a named pipe, a device, a socket, a folder)
    Unreadable   // a regular file that cannot be opened for reading
};

// Opens a game file for reading without ever waiting: the name is opened
// non-blocking and only a regular file is kept (a named pipe would hold
// the program in its open or its reads for as long as no one writes).
// `file` is closed first; on success it reads the file under `path`
// (through the opened handle: `file` keeps no name).
GameFileOpen OpenGameFile(QFile &file, const QString &path);
