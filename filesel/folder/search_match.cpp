// The search filter: names are decoded and decomposed before they are reduced, so an
// accented letter counts as the one letter it is based on however it was written, and a
// letter of a script without ASCII base counts as itself in either case.
#include "filesel/folder/search_match.h"

#include "foundation/char_filter.h"
#include "foundation/charset.h"
#include "foundation/wstring.h"

#include <glib.h>

namespace Qor {

int SearchChar(int c)
{
    if(int a = UpperAsciiLetter(c))
        return a;
    if(c < 0x80 || c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    gunichar u = gunichar(c);
    if(!g_unichar_isprint(u) && !g_unichar_ismark(u))
        return 0;
    gunichar upper = g_unichar_toupper(u);
    return upper <= 0xFFFF ? int(upper) : c;
}

namespace {

String SearchKeyOf(const WString& text)
{
    String key;
    bool based = false; // the last character kept has an ASCII base: its marks are accents
    auto add = [&](gunichar c) {
        if(g_unichar_ismark(c) && based)
            return;
        if(int k = SearchChar(int(c))) {
            based = UpperAsciiLetter(int(c)) != 0;
            if(k < 0x80)
                key.AppendChar(char(k));
            else {
                char utf8[6];
                key.Append(utf8, g_unichar_to_utf8(gunichar(k), utf8));
            }
        }
    };
    for(int i = 0; i < text.GetLength(); i++) {
        gunichar c = text[i];
        if(c < 0x80) {
            add(c);
            continue;
        }
        gunichar parts[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
        gsize n = g_unichar_fully_decompose(c, FALSE, parts, G_UNICHAR_MAX_DECOMPOSITION_LENGTH);
        for(gsize k = 0; k < n; k++)
            add(parts[k]);
    }
    return key;
}

} // namespace

String SearchKeyOfName(const String& name)
{
    // Most names are ASCII: reduced byte by byte, as decoding would give the same.
    const char* s = name.Begin();
    int n = name.GetLength();
    int i = 0;
    while(i < n && (unsigned char)s[i] < 0x80)
        i++;
    if(i < n)
        return SearchKeyOf(DecodeText(name));
    String key;
    for(i = 0; i < n; i++)
        if(int c = UpperAsciiLetter(s[i]))
            key.AppendChar(char(c));
    return key;
}

bool MatchesSearch(const FileSystemEntry& entry, const String& key)
{
    return key.IsEmpty() || SearchKeyOfName(entry.name).Find(key.Begin()) >= 0;
}

} // namespace Qor
