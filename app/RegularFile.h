#pragma once

// The user's files that the program reads or replaces (patch and bank files, the settings file)
// are regular files, or symbolic links to them. Anything else in their place (a FIFO, a device, a
// socket, a folder) is neither opened nor replaced: opening a FIFO or a terminal can wait for
// ever, a device reads without end, and a save that renames a new file over it would destroy it.

#include <QString>

class QFile;

// Opens `path` for reading into `file` when it is a regular file, without ever waiting on what it
// opens; false (and `file` closed) otherwise.
bool OpenRegularFile(QFile& file, const QString& path);
// True when a save may put a new file at `path`: nothing is there, or a regular file.
bool MayReplace(const QString& path);
