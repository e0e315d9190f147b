// Desktop integration: the browser launcher, the desktop kind and the XDG
// user-dirs reader.
#include "foundation/desktop.h"

#include "foundation/cparser.h"
#include "foundation/folder_scanner.h"
#include "foundation/ini.h"
#include "foundation/path.h"
#include "foundation/process_environment.h"
#include "foundation/system_text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Qor {

const char* const browser_candidates[] = {
    "htmlview", "xdg-open", "x-www-browser", "firefox", "konqueror",
    "opera",    "epiphany", "galeon",        "netscape", nullptr,
};

namespace {

// An environment variable in the default charset; unset reads as empty.
String EnvironmentText(const char* name)
{
    const char* value = std::getenv(name);
    return value ? FromSystemText(String(value)) : String();
}

bool IsExecutableFile(const String& path)
{
    struct stat st;
    return stat(path.Begin(), &st) == 0 && S_ISREG(st.st_mode) && access(path.Begin(), X_OK) == 0;
}

// The candidate in the PATH folders, in their order; an empty entry is the
// current folder.
String FindOnPath(const char* name, const char* path_list)
{
    const char* p = path_list;
    for(;;) {
        const char* end = p;
        while(*end && *end != ':')
            end++;
        String folder(p, int(end - p));
        String file = JoinPath(folder.IsEmpty() ? String(".") : folder, name);
        if(IsExecutableFile(file))
            return file;
        if(*end == 0)
            return String();
        p = end + 1;
    }
}

// Starts the program detached: an intermediate child forks the program and ends
// at once, so the program is not left as our child and we never wait for it.
// Everything the children use is prepared before the fork; they only call
// fork, execv and _exit.
void StartDetached(const char* path, char* const argv[])
{
    pid_t child = fork();
    if(child == 0) {
        if(fork() == 0) {
            execv(path, argv);
            _exit(127);
        }
        _exit(0);
    }
    if(child < 0)
        return;
    while(waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// The text after a '$' names a variable when, past white space and comments,
// it begins an identifier; the identifier ends at the first other character.
// Returns where copying goes on, or nullptr when no variable is named.
const char* ExpandVariable(const char* after_dollar, String& out)
{
    CParser parser(after_dollar);
    if(!parser.IsId())
        return nullptr;
    parser.SetSkipSpaces(false);
    String name = parser.TakeId();
    out += EnvironmentText(name.Begin());
    return parser.GetCurrent();
}

// The key's value as the file holds it, trimmed; "" when the file or the key is missing.
String UserDirsText(const String& file, const char* key)
{
    return file.IsEmpty() ? String() : IniSectionValue(LoadIniSections(file.Begin()), "", key);
}

// The folder a user-dirs.dirs value names, read as the desktop's tool writes it: "$HOME"
// or "$HOME/..." lies in the home folder, anything else must be absolute. Inside the quotes
// a backslash takes the next character as it is, and the name ends at the closing quote:
// what follows (a comment) is no part of it. Any other value, a variable other than HOME,
// "${HOME}", "~" or a relative name, names no folder: read as written it would put the
// user's files somewhere the user never chose.
String UserDirsFolder(const String& value)
{
    const char* s = value.Begin();
    bool quoted = *s == '"';
    if(quoted)
        s++;
    auto ends_name = [&](char c) { return c == 0 || (quoted && c == '"'); };
    String folder;
    if(strncmp(s, "$HOME", 5) == 0 && (s[5] == '/' || ends_name(s[5]))) {
        folder = HomeFolder();
        s += 5;
        while(*s == '/')
            s++;
        if(!ends_name(*s) && !folder.EndsWith("/"))
            folder += '/';
    }
    else if(*s != '/')
        return String();
    for(; !ends_name(*s); s++) {
        if(quoted && *s == '\\' && s[1])
            s++;
        folder += *s;
    }
    while(folder.GetLength() > 1 && folder.EndsWith("/"))
        folder.Truncate(folder.GetLength() - 1);
    // A relative HOME names no folder either.
    return IsFullPath(folder.Begin()) ? folder : String();
}

} // namespace

String FindBrowser()
{
    const char* path_list = std::getenv("PATH");
    if(!path_list)
        return String();
    for(const char* const* name = browser_candidates; *name; name++) {
        String file = FindOnPath(*name, path_list);
        if(!file.IsEmpty())
            return file;
    }
    return String();
}

void OpenUrlInBrowser(const String& url)
{
    String browser = FindBrowser();
    if(browser.IsEmpty())
        return;
    // The URL reaches the browser as one argument, exactly as given: no shell
    // ever sees it, so ';', '$(...)' or quotes in it start nothing else.
    String name = browser.Mid(browser.FindLast('/') + 1);
    char* argv[] = {(char*)name.Begin(), (char*)url.Begin(), nullptr};
    StartDetached(browser.Begin(), argv);
}

String DesktopKind()
{
    if(!EnvironmentText("GNOME_DESKTOP_SESSION_ID").IsEmpty())
        return "gnome";
    if(!EnvironmentText("KDE_FULL_SESSION").IsEmpty() || !EnvironmentText("KDEDIR").IsEmpty())
        return "kde";
    return EnvironmentText("DESKTOP_SESSION");
}

String FindUserDirsFile(const String& config_home, const String& config_dirs)
{
    String candidates[] = {
        JoinPath(config_home, "user-dirs.dirs"),
        JoinPath(config_dirs, "user-dirs.defaults"),
        JoinPath(config_dirs, "user-dirs.dirs"),
    };
    for(const String& file : candidates)
        if(FileExists(file.Begin()))
            return file;
    return String();
}

String ReadUserDirsValue(const String& file, const char* key)
{
    String value = UserDirsText(file, key);
    if(value.StartsWith("\""))
        value.Remove(0);
    if(value.EndsWith("\""))
        value.Remove(value.GetLength() - 1);
    String out;
    const char* s = value.Begin();
    while(*s) {
        if(*s != '$') {
            out += *s++;
            continue;
        }
        const char* next = ExpandVariable(s + 1, out);
        if(next)
            s = next;
        else
            out += *s++;
    }
    return out;
}

String XdgUserFolder(const char* key, const char* second_key)
{
    String config_home = EnvironmentText("XDG_CONFIG_HOME");
    if(config_home.IsEmpty())
        config_home = JoinPath(HomeFolder(), ".config");
    // Taken whole: a ':' separated list is not split.
    String config_dirs = EnvironmentText("XDG_CONFIG_DIRS");
    if(config_dirs.IsEmpty())
        config_dirs = "/etc/xdg";
    String file = FindUserDirsFile(config_home, config_dirs);
    bool defaults = file.EndsWith("/user-dirs.defaults");
    auto folder_of = [&](const char* k) {
        return defaults ? ReadUserDirsValue(file, k) : UserDirsFolder(UserDirsText(file, k));
    };
    String value = folder_of(key);
    if(value.IsEmpty() && second_key && *second_key)
        value = folder_of(second_key);
    if(value.IsEmpty() || !defaults)
        return value;
    // The defaults file names its folders relative to the home folder; taken as they stand
    // they would lie in whatever folder the program was started from.
    if(!IsFullPath(value.Begin()))
        value = JoinPath(HomeFolder(), value.Begin());
    // The defaults only propose names for a desktop's set-up to create: until it has, the
    // user has no such folder, and a file selector opened there would show an error.
    struct stat st;
    if(!IsFullPath(value.Begin()) || stat(value.Begin(), &st) != 0 || !S_ISDIR(st.st_mode))
        return String();
    return value;
}

String DesktopFolder()
{
    String folder = XdgUserFolder("XDG_DESKTOP_DIR", "DESKTOP");
    if(!folder.IsEmpty())
        return folder;
    // Under a relative HOME the fallback would lie wherever the program was started.
    String home = HomeFolder();
    return IsFullPath(home.Begin()) ? JoinPath(home, "Desktop") : String();
}

String MusicFolder() { return XdgUserFolder("XDG_MUSIC_DIR", "MUSIC"); }
String PicturesFolder() { return XdgUserFolder("XDG_PICTURES_DIR", "PICTURES"); }
String VideosFolder() { return XdgUserFolder("XDG_VIDEOS_DIR", "VIDEOS"); }
String DocumentsFolder() { return XdgUserFolder("XDG_DOCUMENTS_DIR", "DOCUMENTS"); }
String DownloadFolder() { return XdgUserFolder("XDG_DOWNLOAD_DIR", nullptr); }

} // namespace Qor
