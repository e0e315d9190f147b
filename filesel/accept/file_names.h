// The names typed into the file selector's file field: quoting names that hold a
// space, completing a bare name with an extension, and splitting a list of names.
#pragma once

#include "foundation/string.h"
#include "foundation/vector.h"

namespace Qor {

// Appends name to text after a ' ' (when text is not empty), in double quotes when it
// holds a space.
void AppendFileName(String& text, const String& name);
// s without its trailing '.' when that is its only '.' ("name." gives "name", "." gives
// ""); otherwise s as it is ("a.b." and ".." stay).
String DropSoleTrailingDot(const String& s);
// A typed name made ready for use: one pair of enclosing double quotes removed first,
// or else the spaces after the name; then, when it holds no '.', the mask's first '.' and the run of ASCII letters and
// digits after it (only the first '.' of the whole mask is looked at: "*.* *.txt" gives
// none), else '.' + default_extension when that is not empty; then a sole trailing '.'
// dropped.
// Empty when nothing is left.
String CompleteFileName(const String& name, const char* mask, const String& default_extension);
// "~" and a name beginning "~/" name the home folder, as in a shell, and "~user" or
// "~user/..." that user's home folder; a name of no user (such as "~notes" where there is
// no user "notes") and any other name come back unchanged.
String WithHomeFolder(const String& name, const String& home);
// The names of a typed list: a space ends a name; a double quote ends the name before
// it and starts one that runs to the next double quote (or the end), spaces included.
// Empty names are left out.
Vector<String> SplitFileNames(const String& text);

} // namespace Qor
