// Precondition checks: on in debug, sanitizer and fuzz builds, compiled out in release builds.
//
// A broken precondition is a fault of the caller (an index past the end, a
// negative count, a stray thread), never bad input from outside: input gets an
// error value or an exception instead.
#pragma once

#include <atomic>

#if !defined(NDEBUG) && !defined(QOR_CHECKS)
#define QOR_CHECKS 1
#endif

namespace Qor {

// Panics with "Assertion failed: <message>: <condition> (<file>:<line>)"; ends the
// process even when a panic is already under way.
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, const char* message);

// The first thread that uses a single-threaded process-wide service. Another
// thread calling it later panics with "<service> used from a second thread".
class ThreadOwner {
public:
    void Check(const char* service);

private:
    std::atomic<unsigned long> owner{ 0 };
};

// The message of QOR_ASSERT goes through here: a message of at least one character, so that
// QOR_ASSERT(x, "") fails to compile instead of reporting nothing.
template <unsigned long size>
requires(size > 1) constexpr const char* AssertMessage(const char (&message)[size]) { return message; }

} // namespace Qor

// QOR_ASSERT(condition, message): the message, a string literal, names the caller's misuse
// ("index past the end"), so whoever trips it learns what was wrong without the code; an
// empty one does not compile.
#ifdef QOR_CHECKS
#define QOR_ASSERT(condition, message)                                                                                 \
    ((condition) ? (void)0 : ::Qor::AssertFailed(__FILE__, __LINE__, #condition, ::Qor::AssertMessage("" message)))
#define QOR_CHECK_THREAD(owner, service) (owner).Check(service)
// For a service reached through one function: the owner lives in that function.
#define QOR_SINGLE_THREADED(service)                                                                                   \
    do {                                                                                                               \
        static ::Qor::ThreadOwner qor_thread_owner;                                                                    \
        qor_thread_owner.Check(service);                                                                               \
    } while(0)
#else
// The message is still checked to be a non-empty literal, unevaluated.
#define QOR_ASSERT(condition, message) ((void)sizeof(::Qor::AssertMessage("" message)))
#define QOR_CHECK_THREAD(owner, service) ((void)0)
#define QOR_SINGLE_THREADED(service) ((void)0)
#endif
