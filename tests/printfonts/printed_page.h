// A page of colour emoji in a line of Latin and a line of Chinese (from a font collection), as a
// report prints it: what pdftotext reads back and pdftoppm draws of each character.
#pragma once

#include "foundation/string.h"

#include <string>

namespace QorTest {

// The page printed with the family as the text's font; the emoji and the Chinese come from the
// faces the drawing layer finds for them. Every character must read back in its place and show
// ink in its own box, each emoji in colour.
void ExpectEveryCharacterPrinted(const char* family);

} // namespace QorTest
