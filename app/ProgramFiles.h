#pragma once

// Patch and bank files: plain binary images of an exact size, read and written whole. Every
// failure is told to the user through the dialog seam, with the file name first:
// - a file that cannot be opened or read, or is no regular file (a FIFO, a device): "... could
//   not be read." (caption "Error");
// - a file of another size: "..." followed by the caller's text, such as " does not appear to be
//   a valid Tamrix patch file." (caption "Error", OK and Cancel);
// - a file that cannot be written, or a target that is no regular file: "... could not be
//   written." (caption "Error"). Writing goes through a temporary file that replaces the old one
//   only when every byte of it has been written (a full disk fails the save), so a failed save
//   leaves the old file whole, and a FIFO or device in the target's place is left alone.
// A file read or written tells the dialog seam (TDialogs::FileUsed), so that the next file dialog
// opens in its folder.

#include <QByteArray>
#include <QString>

#include <optional>

// The file's first `limit` bytes and one more, so that a longer file tells itself; all of a
// shorter one. Read through one handle, whatever happens to the file meanwhile.
std::optional<QByteArray> ReadFileHead(const QString& path, qsizetype limit);
// The file's bytes when it holds exactly `size` bytes; reads no more than one byte beyond that.
std::optional<QByteArray> ReadProgramFile(const QString& path, qsizetype size,
                                          const QString& wrongSizeText);
bool WriteProgramFile(const QString& path, const QByteArray& bytes);
// "<name> could not be written." (caption "Error"): what every save that failed says.
void SayNotWritten(const QString& name);
