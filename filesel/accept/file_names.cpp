// Typed file names: quotes, completion and splitting.
#include "filesel/accept/file_names.h"

#include "foundation/path.h"
#include "foundation/system_text.h"

#include <cstring>
#include <pwd.h>

namespace Qor {

namespace {

// Turns typed text into file names and a name into list text. AppendFileName builds the quoted,
// space-separated form that SplitFileNames takes apart; CompleteFileName cleans one name and gives
// it an extension, and WithHomeFolder replaces a leading "~" with a folder. These functions keep
// no state between calls, and the mask may be null.
bool IsAsciiLetterOrDigit(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Quotes are removed only in pairs: a lone quote at either end belongs to the name.
String WithoutEnclosingQuotes(const String& name)
{
    int n = name.GetLength();
    if(n >= 2 && name[0] == '"' && name[n - 1] == '"')
        return name.Mid(1, n - 2);
    return name;
}

} // namespace

void AppendFileName(String& text, const String& name)
{
    if(!text.IsEmpty())
        text += ' ';
    if(name.Find(' ') >= 0)
        text += "\"" + name + "\"";
    else
        text += name;
}

String DropSoleTrailingDot(const String& s)
{
    // Find gives the first '.', so it matches the last position only when no other '.' comes
    // before: in "a.b." it gives 1 while the last position is 3.
    int dot = s.Find('.');
    if(dot >= 0 && dot == s.GetLength() - 1)
        return s.Left(dot);
    return s;
}

String CompleteFileName(const String& typed, const char* mask, const String& default_extension)
{
    String name = WithoutEnclosingQuotes(typed);
    // Spaces after a name cannot be seen in the field, so they are no part of it, unless
    // quotes show where the name ends.
    if(name.GetLength() == typed.GetLength()) {
        // Equal lengths mean no quotes came off, since removing a pair shortens the name by two.
        int n = name.GetLength();
        while(n > 0 && name[n - 1] == ' ')
            n--;
        name.Truncate(n);
    }
    if(name.IsEmpty())
        return name;
    if(name.Find('.') < 0) {
        const char* dot = mask ? std::strchr(mask, '.') : nullptr;
        // With "*.txt", "a" becomes "a.txt"; with "*.*" the '*' after the dot fails this test and
        // default_extension is used.
        if(dot && IsAsciiLetterOrDigit((byte)dot[1])) {
            const char* e = dot + 1;
            while(IsAsciiLetterOrDigit((byte)*e))
                e++;
            name.Append(dot, int(e - dot));
        }
        else if(!default_extension.IsEmpty())
            name += "." + default_extension;
    }
    // A typed "name." already holds a '.', so it got no extension above and ends as "name".
    return DropSoleTrailingDot(name);
}

String WithHomeFolder(const String& name, const String& home)
{
    if(!name.StartsWith("~"))
        return name;
    int slash = name.Find('/');
    // For "~ann/x" the slash is at 4, so the user is the 3 characters "ann".
    String user = slash < 0 ? name.Mid(1) : name.Mid(1, slash - 1);
    String folder = home;
    if(!user.IsEmpty()) {
        const passwd* account = getpwnam(ToSystemText(user).Begin());
        if(!account || !account->pw_dir || !*account->pw_dir)
            return name;
        // getpwnam's record may be overwritten by a later call, so the folder is copied at once.
        folder = FromSystemText(String(account->pw_dir));
    }
    return slash < 0 ? folder : JoinPath(folder, name.Begin() + slash + 1);
}

Vector<String> SplitFileNames(const String& text)
{
    Vector<String> names;
    String current;
    auto end_name = [&] {
        if(!current.IsEmpty())
            names.Add(current);
        current.Clear();
    };
    for(int i = 0; i < text.GetLength(); i++) {
        int c = text[i];
        if(c == ' ')
            end_name();
        else if(c == '"') {
            end_name();
            int close = text.Find('"', i + 1);
            int stop = close < 0 ? text.GetLength() : close;
            current = text.Mid(i + 1, stop - i - 1);
            end_name();
            // Leaves i on the closing quote, which the loop's step then passes; without one, i is
            // the length and the loop ends.
            i = stop;
        }
        else
            current.AppendChar(c);
    }
    end_name();
    return names;
}

} // namespace Qor
