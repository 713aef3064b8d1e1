// The file dialogs used wherever the program asks for a file: the file selector (browse
// drives and directories or type a name or a wildcard pattern), the save-as dialog for
// the base name of a new file, and the file-name check it uses.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "state/state.h"

namespace vemo {

// Lets the user pick a file. `path` is the initial directory (may be empty) and is put
// before `mask` (for example "*.dbf") to form the first name; a wildcard pattern the user
// confirms replaces `mask`. Returns drive + directory + name (C:\KARTEN\karte.kte), or ""
// when cancelled. A name chosen from the list opens the very file listed, whatever bytes
// its host name holds. Changes neither the current drive nor the current directory.
std::string fileSelector(ProgramState& st, const std::string& path, std::string& mask,
                         const std::string& title);

// saveAsDialog's name when the user cancelled.
inline constexpr char kSaveCancelled[] = "-1";
// Asks for the base name of a new file. `name` in: its part before the first "."
// pre-fills the field; out: the typed name + "." + `extension`, or kSaveCancelled when
// cancelled. `asStandard` receives the check box "als standard speichern" (1 = ticked).
// The caller writes the name's base (up to its first ".") with `extension` and with each
// of the `companions` extensions ("BAY.ERN" for a map: BAY.KTE and BAY.PCX); when any of
// these exists, the files are overwritten only after the user agreed.
void saveAsDialog(ProgramState& st, std::string& name, const std::string& extension,
                  int& asStandard, const std::string& title,
                  std::initializer_list<const char*> companions = {});

// The check of a typed file name: at most 64 characters, no blanks or control
// characters, none of "/[]*?|<>+=;, and the double quote, at most one ".", a ":" only as
// the second character after a letter, and no "\" or ":" at the end.
bool isValidFileName(std::string_view text);

}  // namespace vemo
