// Return typed in the save selector's file field while an input method server (ibus and fcitx5,
// each with its Hangul engine) still composes the name's last syllable: the Return commits the
// syllable and saves at once, under the whole name.
#include "tests/filesel/gui/selector_fixture.h"
#include "tests/support/x11/ibus_run.h"

#include "ctrl/x11/events/x_events.h"
#include "foundation/charset.h"

#include <cstdlib>

namespace {

using namespace Qor;
using namespace QorTest;

class ComposedReturnGuiTest : public SelectorTest {
protected:
    void TearDown() override
    {
        CloseInputMethod();
        unsetenv("XMODIFIERS");
        SelectorTest::TearDown();
    }
};

std::string Utf8(const WString& s) { return EncodeUtf8(s.Begin(), s.GetLength()).Begin(); }

TEST_F(ComposedReturnGuiTest, ReturnWhileTheLastSyllableComposesSavesAtOnce)
{
    for(IbusRun::Server server : { IbusRun::IBUS, IbusRun::FCITX5 }) {
        SCOPED_TRACE(IbusRun::MethodName(server));
        IbusRun s(server, IbusRun::ENGINE_HANGUL);
        ASSERT_TRUE(s.IsRunning());
        s.UseInThisProcess();
        FileSel fs;
        fs.mode = FileSel::MODE_SAVE;
        fs.masks.Add("*.txt");
        fs.type.Add(0, "Text files");
        fs.type.SetValue(0);
        fs.SetFolder(Folder());
        std::string composing;
        // d k s s u d: 안 committed, 녕 composing at the server; then Return, once.
        int code = RunSelector(
            fs,
            [&](FileSel& d) {
                d.file.SetFocus();
                TypeText("dkssud");
                PumpUntil([&] { return Utf8(d.file.GetText()) == "\xEC\x95\x88"; }, 5000);
                PumpFor(100);
                composing = Utf8(d.file.GetText());
                TypeKey(XK_Return);
            },
            8000);
        EXPECT_EQ(composing, "\xEC\x95\x88") << "the server held the second syllable";
        EXPECT_EQ(code, 1) << "the first Return saved";
        ASSERT_EQ(fs.result.GetCount(), 1);
        EXPECT_EQ(Utf8(WString(fs.result[0])), "\xEC\x95\x88\xEB\x85\x95.txt");
    }
}

} // namespace
