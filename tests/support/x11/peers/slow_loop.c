/* Slows the main loop of a program it is preloaded into, as a loaded machine or a swapping
 * program runs it: each select() the program calls (the wait for its next events, once a turn)
 * starts the milliseconds late that the file QOR_SLOW_LOOP_FILE names holds, read at each
 * call; a missing or empty file, or 0, slows nothing. Nothing else the program does is touched,
 * and the programs it starts run unslowed.
 *
 *   LD_PRELOAD=libqor_slow_loop.so QOR_SLOW_LOOP_FILE=/tmp/x/slow_ms uim-xim */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

static char delay_file[4096];

__attribute__((constructor)) static void TakeSettings(void)
{
    const char* file = getenv("QOR_SLOW_LOOP_FILE");
    if(file && strlen(file) < sizeof(delay_file))
        strcpy(delay_file, file);
    unsetenv("QOR_SLOW_LOOP_FILE");
    unsetenv("LD_PRELOAD");
}

static int DelayMs(void)
{
    char text[16] = { 0 };
    int fd = delay_file[0] ? open(delay_file, O_RDONLY | O_CLOEXEC) : -1;
    if(fd < 0)
        return 0;
    ssize_t n = read(fd, text, sizeof(text) - 1);
    close(fd);
    return n > 0 ? atoi(text) : 0;
}

int select(int n, fd_set* read_fds, fd_set* write_fds, fd_set* except_fds, struct timeval* timeout)
{
    static int (*next)(int, fd_set*, fd_set*, fd_set*, struct timeval*);
    if(!next)
        next = (int (*)(int, fd_set*, fd_set*, fd_set*, struct timeval*))dlsym(RTLD_NEXT, "select");
    int saved = errno, ms = DelayMs();
    struct timespec late = { ms / 1000, (ms % 1000) * 1000000L };
    while(ms > 0 && nanosleep(&late, &late) != 0 && errno == EINTR)
        ;
    errno = saved;
    return next(n, read_fds, write_fds, except_fds, timeout);
}
