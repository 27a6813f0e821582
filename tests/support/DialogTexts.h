#pragma once

// The program's warnings and questions that several tests expect, as TScriptedDialogs::Asked
// shows them: the icon's word, then the text.

#include <QString>

inline const QString BankDisabled = "Warning: Bank writing is disabled.  You can enable it through "
                                    "the Settings->Options menu.";
inline const QString PatchDisabled = "Warning: Patch writing is disabled.  You can enable it "
                                     "through the Settings->Options menu.";
inline const QString ReplaceAll =
    "Warning: This operation will replace all patches in your Prophet VS.  OK to proceed?";
// What follows the file's path when a patch file does not hold a patch.
inline const QString InvalidPatch = " does not appear to be a valid Tamrix patch file.";
