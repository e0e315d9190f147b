// Lorvane's labels and prompts at the desktop's fonts and their sizes: a label shows its
// whole text, accented capitals as well as descenders, and no control covers another's text.
#include "tests/app/gui/lorvane_driving.h"
#include "tests/hostlook/gui/theme_pin.h"
#include "tests/support/x11/input_window.h"
#include "tests/widgets/gui/label_text_shown.h"

#include "app/lorvane.h"
#include "widgets/progress/progress.h"
#include "widgets/prompt/prompt.h"

// Links the host look, as the program does: the desktop's font comes through it.
#include "hostlook/registrations.h"

#include <string>

namespace {

using namespace Qor;
using namespace QorTest;

class LorvaneTextShown : public PrivateDisplayTest, public testing::WithParamInterface<const char*> {
protected:
    // The test runs again on a server of its own, under the desktop font of its parameter.
    void SetUp() override {}

    bool OnTheDesktop()
    {
        PinnedTheme theme;
        theme.font = GetParam();
        return RunUnderTheme(theme, 120000) && RequireDisplay();
    }
};

bool IsExposed(TopWindow& w)
{
    WindowMapEntry* e = GetWindowMapEntry(w);
    return w.IsOpen() && e && e->exposed;
}

bool OpenAndExposed(TopWindow& w)
{
    return PumpUntil([&] { return IsExposed(w); }, 10000);
}

// No control of w covers another's ink.
void ExpectNothingCovered(TopWindow& w)
{
    for(Ctrl* c = w.GetFirstChild(); c; c = c->GetNext()) {
        if(StaticText* l = dynamic_cast<StaticText*>(c)) {
            ExpectLabelTextShown(w, *l);
            continue;
        }
        InkRows ink = CoveredInk(w, *c);
        EXPECT_EQ(ink.Shown(), ink.Rows()) << c->GetInfoPart(4).Begin() << " is covered\n" << ink.Show();
    }
}

TEST_P(LorvaneTextShown, InTheWindow)
{
    if(!OnTheDesktop())
        return;
    lorvane w;
    w.OpenWithOwner(nullptr);
    ASSERT_TRUE(OpenAndExposed(w));
    for(Label* l : { &w.criterialabel, &w.provincelabel })
        ExpectLabelTextShown(w, *l);
    // A translation's accented capitals, over descenders.
    w.criterialabel.SetText("\xC3\x9C"
                            "berweg");
    w.provincelabel.SetText("\xC3\x84"
                            "pfel");
    for(Label* l : { &w.criterialabel, &w.provincelabel })
        ExpectLabelTextShown(w, *l);
    w.Close();
}

TEST_P(LorvaneTextShown, InItsPromptAndProgress)
{
    if(!OnTheDesktop())
        return;
    Progress progress;
    progress.Open();
    progress.text = "Searching";
    progress.UpdateText();
    ASSERT_TRUE(OpenAndExposed(progress));
    ExpectNothingCovered(progress);
    progress.Close();

    // Checked from the prompt's own loop; a step that pumps events runs once at a time.
    MenuScript s;
    bool busy = false, checked = false;
    s.Then([&] {
        std::vector<TopWindow*> open;
        for(Ctrl* c : GetTopCtrls())
            if(TopWindow* t = dynamic_cast<TopWindow*>(c); t && t != &progress && t->IsOpen())
                open.push_back(t);
        if(busy || open.size() != 1 || !IsExposed(*open[0]))
            return false;
        busy = true;
        ExpectNothingCovered(*open[0]);
        checked = true;
        open[0]->Break(IDOK);
        return true;
    });
    s.on_timeout = [&] {
        for(Ctrl* c : GetTopCtrls())
            if(TopWindow* t = dynamic_cast<TopWindow*>(c))
                t->Break();
    };
    s.Start(60000);
    ShowInformation("Enter search criteria");
    EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(Desktop, LorvaneTextShown,
                         testing::Values("DejaVu Sans 9", "DejaVu Sans 10", "DejaVu Sans 11", "DejaVu Sans 12",
                                         "Nimbus Sans 9", "Nimbus Sans 10", "Nimbus Sans 11", "Nimbus Sans 12"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for(const char* p = info.param; *p; p++)
                                 if(std::isalnum((unsigned char)*p))
                                     name += *p;
                             return name;
                         });

} // namespace
