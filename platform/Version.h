#pragma once

// The program's version and build date as the about box shows them. The build generates the
// unit behind ProgramVersionText from the project's version number.

#include <QString>

// "Version 0.9  Release 0  Build 6" for 0.9.0.6: decimal numbers, two blanks before "Release"
// and before "Build".
QString VersionText(int major, int minor, int release, int build);
QString ProgramVersionText();

// The date and time at which the version unit was compiled, as "Jul 13 2003 14:05:09".
QString BuildDateText();
