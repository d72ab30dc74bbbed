#pragma once
// Files of the game client's folder (the setting UODir).

#include <QString>

// The folder with a separator at its end ("/" is added unless the folder
// already ends with "/" or "\").
QString GameFolderWithSeparator(const QString &folder);

// The path of a file of the game folder.  Copies of the folder made on Linux
// often carry other cases ("hues.mul", "ARTIDX.MUL"), so when the name as
// written is no file, an entry of the folder whose name differs only in case
// is taken.  When there is none, the name as written, for messages.
QString GameFilePath(const QString &folder, const QString &name);
