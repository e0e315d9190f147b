// The start-up sequence, the main-running flag and the exit code.
#include "foundation/app_startup.h"

#include "foundation/panic.h"
#include "foundation/process_environment.h"
#include "foundation/system_text.h"
#include "foundation/values/translate.h"

#include <csignal>

namespace Qor {

// Process-wide state behind the start-up sequence. ProcessStartUp records the arguments and
// environment before the options step runs, so a hook can rely on them, and a hook takes effect
// only if registered before that call. The main-running flag and charset conversion are switched
// together, on and off.
static bool main_running = false;
static int exit_code = 0;
static StartUpOptionsHook options_hook = nullptr;

bool IsMainRunning() { return main_running; }

void SetMainRunning()
{
    main_running = true;
    // The charset is set before conversion is activated, so no text is converted with the earlier
    // one.
    SetSystemCharset(GetLanguageCharset(SystemLanguage()));
    SetSystemTextActive(true);
}

void ClearMainRunning()
{
    main_running = false;
    SetSystemTextActive(false);
}

int GetExitCode() { return exit_code; }

void SetStartUpOptionsHook(StartUpOptionsHook hook) { options_hook = hook; }

static void RunStartUpOptions()
{
    // A hook replaces the default step entirely, including the read of the home folder.
    if(options_hook) {
        options_hook();
        return;
    }
    // The home folder is first read here, before conversion is switched on.
    HomeFolder();
    SetMainRunning();
}

void ProcessStartUp(int argc, char** argv, char** envp)
{
    SetLanguage(LANGUAGE_EN_US);
    StoreArgv0(argc > 0 && argv ? argv[0] : "");
    for(char** entry = envp; entry && *entry; entry++)
        StoreEnvironmentEntry(*entry);
    for(int i = 1; i < argc; i++)
        StoreArgument(argv[i]);
    RunStartUpOptions();
    // Installed last: a fault in an earlier step does not reach these handlers.
    signal(SIGILL, OnIllegalInstruction);
    signal(SIGSEGV, OnInvalidMemoryAccess);
    signal(SIGBUS, OnInvalidMemoryAccess);
    signal(SIGFPE, OnArithmeticError);
}

} // namespace Qor
