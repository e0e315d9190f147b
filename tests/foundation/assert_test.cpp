// Precondition checks: the report, the containers' checks where a caller breaks
// them, and the single-thread guard of process-wide services.
#include "foundation/any.h"
#include "foundation/assert.h"
#include "foundation/bitset.h"
#include "foundation/charset.h"
#include "foundation/heap.h"
#include "foundation/key_index.h"
#include "foundation/key_map.h"
#include "foundation/owned_array.h"
#include "foundation/owned_ptr.h"
#include "foundation/string.h"
#include "foundation/type_number.h"
#include "foundation/values/value_registry.h"
#include "foundation/vector.h"
#include "tests/support/private_home.h"
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

using namespace Qor;

TEST(AssertDeathTest, ReportsMessageConditionFileAndLine)
{
    // In the threadsafe style googletest runs the test binary again for the death statement, so
    // everything above EXPECT_DEATH is executed a second time in the child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PrivateHome home; // the panic block goes to the log
    // AssertFailed is called directly rather than through the macro, so this test does not depend
    // on QOR_CHECKS. The path and line are plain arguments that the report must repeat. The
    // expected text is a regular expression, which is why its parentheses are escaped.
    EXPECT_DEATH(AssertFailed("core/list.cpp", 42, "i < count", "index past the end"),
                 "Assertion failed: index past the end: i < count \\(core/list.cpp:42\\)");
}

TEST(AssertDeathTest, SecondThreadOfAServiceStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PrivateHome home; // the panic block goes to the log
    // The lambda runs only inside the death statement, and its owner is local, so the first Check
    // on the calling thread decides which thread owns it.
    auto second_thread = [] {
        ThreadOwner owner;
        owner.Check("The registry");
        owner.Check("The registry");   // the first thread again is fine
        std::thread other([&] { owner.Check("The registry"); });
        // The join gives the other thread time to report. Destroying a std::thread that is still
        // joinable would call std::terminate and end the process without the expected message.
        other.join();
    };
    EXPECT_DEATH(second_thread(), "The registry used from a second thread");
}

#ifdef QOR_CHECKS

// This test and those down to the #else are built only with QOR_CHECKS, since they need the checks
// compiled in. Each row breaks one precondition and names the message it must produce.
TEST(AssertDeathTest, ContainerMisuseIsCaught)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PrivateHome home; // the panic block goes to the log
    const char* index = "index outside the vector";
    const char* removal = "removal past the end, or a negative index or count";
    const char* empty_pointer = "use of an empty or moved-from owned pointer";
    const char* other_type = "a holder read as a type it does not hold";
    // Rows that give three fields take the default for where. The owned array, key index and key
    // map rows do so too, which means that their bad positions must be reported from vector.h and
    // not from a header of their own.
    struct Case {
        const char* what;
        std::function<void()> misuse;
        const char* message;
        // This is a fragment of a regular expression, and the doubled backslash makes the dot
        // match only a dot.
        const char* where = "vector\\.h";
    } cases[] = {
        {"index -1", [] { Vector<int> v{1, 2}; v[-1] = 0; }, index},
        {"index at count", [] { const Vector<int> v{1, 2}; (void)v[2]; }, index},
        {"top of empty", [] { Vector<int> v; (void)v.Top(); }, "top of an empty vector"},
        {"pop of empty", [] { Vector<String> v; (void)v.Pop(); }, "top of an empty vector"},
        {"drop past the start", [] { Vector<int> v{1}; v.Drop(2); }, "drop count negative or past the start"},
        {"insert past the end", [] { Vector<int> v{1}; v.Insert(2, 5); }, "insert position outside the vector"},
        {"insert of a negative count", [] { Vector<int> v{1}; v.InsertN(0, -1); },
         "insert position outside the vector, or a negative count"},
        {"remove past the end", [] { Vector<int> v{1, 2, 3}; v.Remove(2, 2); }, removal},
        {"remove of a negative index", [] { Vector<int> v{1, 2, 3}; v.Remove(-1); }, removal},
        {"remove of an unsorted list", [] { Vector<int> v{1, 2, 3}; int list[] = {2, 1}; v.Remove(list, 2); },
         "removal list unsorted, repeated or outside the vector"},
        {"negative count", [] { Vector<int> v; v.SetCount(-1); }, "negative count"},
        {"trim to a negative count", [] { Vector<int> v{1}; v.Trim(-1); }, "trim to a negative count"},
        {"index of a moved-from vector", [] { Vector<int> v{1}; Vector<int> w(std::move(v)); (void)v[0]; }, index},
        {"owned array index", [] { OwnedArray<String> a; a.Add("x"); (void)a[1]; }, index},
        {"owned array detach", [] { OwnedArray<String> a; delete a.Detach(0); }, index},
        {"key index position", [] { KeyIndex<int> k{1, 2}; (void)k[5]; }, index},
        {"key map position", [] { KeyMap<int, int> m; m.Add(1, 2); (void)m[1]; }, index},
        {"empty owned pointer", [] { OwnedPtr<String> p; (void)p->GetLength(); }, empty_pointer, "owned_ptr\\.h"},
        {"moved-from owned pointer", [] { OwnedPtr<int> p; p.Create(); OwnedPtr<int> q(std::move(p)); (void)*p; },
         empty_pointer, "owned_ptr\\.h"},
        {"holder of another type", [] { Any a; a.Create<int>(1); (void)a.Get<String>(); }, other_type, "any\\.h"},
        {"empty holder", [] { const Any a; (void)a.Get<int>(); }, other_type, "any\\.h"},
        {"negative bit", [] { BitSet b; b.Set(-1); }, "negative bit index", "bitset\\.cpp"},
        {"read of a negative bit", [] { BitSet b; b.Set(40); (void)b.Get(-1); }, "negative bit index", "bitset\\.h"},
    };
    // Every misuse ends its process, so each row gets a death statement of its own.
    for(const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For "top of empty" the pattern is "Assertion failed: top of an empty vector:
        // .*vector\.h:". The ".*" skips the condition and any leading directories, and the last
        // colon is the one before the line number.
        EXPECT_DEATH(c.misuse(), std::string("Assertion failed: ") + c.message + ": .*" + c.where + ":");
    }
}

TEST(AssertDeathTest, HeapFromASecondThreadStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PrivateHome home; // the panic block goes to the log
    auto stray = [] {
        // This thread uses the heap first, so the thread started below is the second one.
        HeapRelease(HeapAllocate(24));
        std::thread other([] { HeapRelease(HeapAllocate(24)); });
        other.join();
    };
    EXPECT_DEATH(stray(), "The heap used from a second thread");
}

TEST(AssertDeathTest, CharsetRegistryFromASecondThreadStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PrivateHome home; // the panic block goes to the log
    auto stray = [] {
        // A name lookup without any text to build: the heap's own guard stays out of it.
        (void)NameOfCharset(1);
        std::thread other([] { (void)NameOfCharset(1); });
        other.join();
    };
    EXPECT_DEATH(stray(), "The charset registry used from a second thread");
}

// Each lookup keeps to inline texts, so the heap's own guard stays out of it.
TEST(AssertDeathTest, RegistriesFromASecondThreadStop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PrivateHome home; // the panic block goes to the log
    // The use is a plain function pointer, so the same lookup can be called here and then handed
    // to std::thread.
    struct Case {
        const char* service;
        void (*use)();
    } cases[] = {
        { "The value type registry", [] { (void)LookupValueTypeNumber("Color"); } },
        { "The type-number registry", [] { (void)TypeNumber("assert-test"); } },
    };
    for(const Case& c : cases) {
        auto stray = [&] {
            // The first call has to come from this thread. With only the call in the new thread
            // there would be a single user and nothing to report.
            c.use();
            std::thread other(c.use);
            other.join();
        };
        EXPECT_DEATH(stray(), std::string(c.service) + " used from a second thread") << c.service;
    }
}

#else

TEST(Assert, CompiledOutWithoutChecks)
{
    // The condition has a side effect on purpose. If the macro evaluated it, the counter would
    // become 1 and the check below would fail.
    int evaluated = 0;
    QOR_ASSERT(++evaluated < 0, "a condition evaluated in a build without checks");
    EXPECT_EQ(evaluated, 0);
}

#endif
