// Conversions at the operating-system boundary.
#include "foundation/system_text.h"

#include "foundation/char_filter.h"
#include "foundation/charset.h"

#include <cstring>

namespace Qor {

// Converts text between the default and the system charset. A switch and a charset held in
// file-wide state steer both directions: while the switch is off, text comes back untouched,
// otherwise it is recoded and then filtered.
static bool system_text_active = false;
static int system_charset = CHARSET_UTF8;

void SetSystemTextActive(bool active) { system_text_active = active; }
bool IsSystemTextActive() { return system_text_active; }

void SetSystemCharset(int charset) { system_charset = charset == -1 ? CHARSET_UTF8 : charset; }
int SystemCharset() { return system_charset; }

int UnderscoreForUnmapped(int c) { return c == 0x1F ? '_' : c; }

// FilterText reads up to the first NUL, as the system would.
static String ShowUnmapped(const String& recoded) { return FilterText(recoded.Begin(), UnderscoreForUnmapped); }

String ToSystemText(const String& text)
{
    if(!system_text_active)
        return text;
    // Characters without a counterpart come out of the recoding as 0x1F, which the filter then
    // turns into '_'; a 0x1F already in the text ends the same way.
    return ShowUnmapped(RecodeText(system_charset, text, CHARSET_DEFAULT, 0x1F));
}

String FromSystemText(const String& text)
{
    if(!system_text_active)
        return text;
    return ShowUnmapped(RecodeText(CHARSET_DEFAULT, text, system_charset, 0x1F));
}

String SystemErrorText(int error_number)
{
    // strerror may reuse its storage on a later call, so the message goes into a String at once.
    const char* message = std::strerror(error_number);
    return system_text_active ? FromSystemText(message) : String(message);
}

} // namespace Qor
