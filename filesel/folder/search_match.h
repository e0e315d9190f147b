// The search filter of the file selector: typed text kept as search characters (capital
// ASCII base letters for Latin letters, the capital form of a letter of any other script),
// matched against entry names reduced the same way.
#pragma once

#include "foundation/file_system_info.h"
#include "foundation/string.h"

namespace Qor {

// The search field's character filter. A character with an ASCII base gives its capital
// ASCII letter (accents dropped; digits, punctuation and control codes give themselves);
// any other printable character or combining mark gives its capital form; 0 for the rest
// (special-key codes included).
int SearchChar(int c);
// A name (or the search text) decoded from the default charset and reduced for the search:
// each character decomposed, accents on characters with an ASCII base dropped, every other
// character through SearchChar (0s left out), as UTF-8. A name composed or decomposed,
// typed or listed, in either case, gives one key.
String SearchKeyOfName(const String& name);
// True when key (SearchKeyOfName of the search text) is empty or the entry's key contains it.
bool MatchesSearch(const FileSystemEntry& entry, const String& key);

} // namespace Qor
