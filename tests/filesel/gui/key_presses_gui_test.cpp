// Every press of a key that moves reaches the control and moves it, in each control that
// moves by key: Down pressed three times moves three steps whether the presses come at a
// human pace or wait in the queue together (a quick hand, a busy program, a remote
// connection); and a key held while the program is busy moves as often as it repeated.
#include "tests/filesel/gui/selector_fixture.h"

#include "tests/support/lambda_callback.h"
#include "tests/support/x11/queued_input.h"

#include "ctrl/focus/focus_routing.h"
#include "ctrl/input/key_codes.h"
#include "draw/look/sys_colors.h"
#include "draw/target/draw.h"
#include "foundation/process.h"
#include "foundation/values/number_text.h"
#include "lists/array/array_ctrl.h"
#include "lists/droplist/drop_list.h"
#include "widgets/button/button.h"
#include "widgets/menu/menu_bar.h"
#include "widgets/menu/menu_item.h"
#include "widgets/richview/rich_text_view.h"
#include "widgets/switch/switch.h"

#include <X11/XKBlib.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Qor;
using namespace QorTest;

// A control that notes how many Down presses it was given, counts included.
template <class T>
struct Counting : T {
    int downs = 0;
    int largest_count = 0;

    bool ProcessKey(dword key, int count) override
    {
        if(key == K_DOWN) {
            downs += count;
            largest_count = std::max(largest_count, count);
        }
        return T::ProcessKey(key, count);
    }
};

std::string Lines(int n)
{
    std::string qtf;
    for(int i = 0; i < n; i++)
        qtf += "line " + std::to_string(i) + (i + 1 < n ? "&" : "");
    return qtf;
}

// The controls side by side in one window, a menu bar on top.
struct Stage : Ctrl {
    MenuBar bar;
    Counting<ArrayCtrl> list;
    Counting<RichTextView> view;
    Switch choice;
    DropList drop;

    explicit Stage(int rows)
    {
        AddFrame(bar);
        bar.AddSubMenu(Lambda<Bar&>([](Bar& b) {
               for(const char* t : { "&One", "&Two", "Th&ree", "&Four", "F&ive", "&Six" })
                   b.AddItem(Callback()).Text(t);
           }))
            .Text("&File");
        list.AddColumn("Row");
        for(int i = 0; i < rows; i++)
            list.Set(i, 0, String("r") + IntToText(i));
        list.SetRect(0, 0, 150, 200);
        view.SetPageWidth(1200).SetQtf(Lines(300).c_str());
        view.SetRect(160, 0, 150, 200);
        choice.SetLabels("a\nb\nc\nd\ne\nf");
        choice.SetRect(320, 0, 60, 200);
        for(int i = 0; i < rows; i++)
            drop.Add(i, String("d") + IntToText(i));
        drop.SetRect(390, 0, 100, 24);
        for(Ctrl* c : std::initializer_list<Ctrl*>{ &list, &view, &choice, &drop })
            AppendChild(*c);
    }
    void Paint(Draw& w) override { w.DrawRect(Rect(GetViewSize()), SysColorFace()); }
    MenuBar& PullDown() { return dynamic_cast<SubMenuBase&>(bar.GetItem(0)).GetSubMenu(); }
    // The index of the pull-down's item with the focus; -1 for none.
    int MenuHighlight()
    {
        MenuBar& m = PullDown();
        for(int i = 0; i < m.GetItemCount(); i++)
            if(m.GetItem(i).HasFocus())
                return i;
        return -1;
    }
    int ScrolledLines() { return view.GetScrollPosition() / std::max(view.GetScrollBar().GetLine(), 1); }
};

// Each control of the stage that moves by key: how its test starts (the focus on it, at its
// start), where it stands, and the key that moves it, as an X keysym and as a key code.
struct Mover {
    const char* what;
    std::function<void()> prepare;
    std::function<int()> position;
    KeySym xkey;
    dword key;
};

std::vector<Mover> Movers(Stage& stage)
{
    return {
        { "list: the cursor",
          [&] {
              stage.list.SetFocus();
              stage.list.SetCursor(1);
          },
          [&] { return stage.list.GetCursor(); }, XK_Down, K_DOWN },
        { "rich-text view: the scroll",
          [&] {
              stage.view.SetFocus();
              stage.view.SetScrollPosition(0);
          },
          [&] { return stage.ScrolledLines(); }, XK_Down, K_DOWN },
        { "switch: the case",
          [&] {
              stage.choice.SetFocus();
              stage.choice.SetValue(0);
          },
          [&] { return stage.choice.GetSelectedCase(); }, XK_Right, K_RIGHT },
        { "drop-down list: the entry",
          [&] {
              stage.drop.SetFocus();
              stage.drop.SetValue(0);
          },
          [&] { return stage.drop.GetValue().ToInt(); }, XK_Down, K_DOWN },
        { "menu: the highlight",
          [&] {
              TypeKey(XK_f, { XK_Alt_L });
              PumpUntil([&] { return stage.PullDown().IsOpen(); });
          },
          [&] { return stage.MenuHighlight(); }, XK_Down, K_DOWN },
    };
}

// How the three presses are made.
enum Pace { HUMAN, QUEUED };

// Presses a key (with modifiers held around it) three times, at a pace.
void PressThrice(Ctrl& loop, KeySym key, std::initializer_list<KeySym> held, Pace pace,
                 const std::function<bool()>& done)
{
    if(pace == HUMAN) {
        for(int i = 0; i < 3; i++) {
            TypeKey(key, held);
            PumpFor(60);
        }
        PumpUntil(done, 1000);
        return;
    }
    Burst burst;
    for(KeySym h : held)
        burst.push_back(KeyDown(h));
    for(int i = 0; i < 3; i++) {
        burst.push_back(KeyDown(key));
        burst.push_back(KeyUp(key));
    }
    for(KeySym h : held)
        burst.push_back(KeyUp(h));
    RunQueuedInput(loop, { burst }, done, 3000);
}

class KeyPressesGuiTest : public SelectorTest {};

TEST_F(KeyPressesGuiTest, ThreeDownsMoveThreeStepsAtAnyPace)
{
    Stage stage(6);
    OpenInput window(stage, Rect(Point(20, 20), Size(500, 240)));
    ASSERT_TRUE(window.IsOpen());
    MovePointer(window.GetWindow(), Point(480, 200));
    for(Pace pace : { HUMAN, QUEUED })
        for(const Mover& c : Movers(stage)) {
            const char* how = pace == HUMAN ? " at a human pace" : " queued together";
            c.prepare();
            PumpFor(30);
            // Three steps on from where it starts (a menu pulled down by its access key
            // highlights nothing until the first Down).
            int want = c.position() + 3;
            PressThrice(stage, c.xkey, {}, pace, [&] { return c.position() == want; });
            EXPECT_EQ(c.position(), want) << c.what << how;
            stage.bar.CloseMenu();
            PumpFor(30);
        }

    // Ctrl+Home and then Down three times end on the fourth row, not the second.
    for(Pace pace : { HUMAN, QUEUED }) {
        stage.list.SetFocus();
        stage.list.SetCursor(5);
        PumpFor(30);
        if(pace == HUMAN) {
            TypeKey(XK_Home, { XK_Control_L });
            PumpFor(60);
            PressThrice(stage, XK_Down, {}, HUMAN, [&] { return stage.list.GetCursor() == 3; });
        }
        else
            RunQueuedInput(
                stage,
                { { KeyDown(XK_Control_L), KeyDown(XK_Home), KeyUp(XK_Home), KeyUp(XK_Control_L), KeyDown(XK_Down),
                    KeyUp(XK_Down), KeyDown(XK_Down), KeyUp(XK_Down), KeyDown(XK_Down), KeyUp(XK_Down) } },
                [&] { return stage.list.GetCursor() == 3; }, 3000);
        EXPECT_EQ(stage.list.GetCursor(), 3)
            << "Ctrl+Home, Down, Down, Down" << (pace == HUMAN ? " at a human pace" : " queued");
    }
}

// Presses that waited together act each in its turn: Delete after three Downs removes the
// row the third Down reached; a button pushed by Space three times acts three times, and
// once when Space is held (its repeats keep it pushed; the release acts).
TEST_F(KeyPressesGuiTest, QueuedPressesActEachInTurn)
{
    struct Form : Ctrl {
        ArrayCtrl list;
        Button button;
        int pushes = 0;
        Form()
        {
            list.AddColumn("Row");
            for(int i = 0; i < 6; i++)
                list.Set(i, 0, String("r") + IntToText(i));
            list.Removing().NoAskRemove();
            list.SetRect(0, 0, 150, 200);
            button.SetRect(160, 0, 80, 24);
            button.SetAction(Lambda([this] { pushes++; }));
            AppendChild(list);
            AppendChild(button);
        }
        void Paint(Draw& w) override { w.DrawRect(Rect(GetViewSize()), SysColorFace()); }
    } form;
    OpenInput window(form, Rect(Point(20, 20), Size(260, 220)));
    ASSERT_TRUE(window.IsOpen());
    MovePointer(window.GetWindow(), Point(250, 210));
    form.list.SetFocus();
    form.list.SetCursor(1);
    PumpFor(30);
    RunQueuedInput(form,
                   { { KeyDown(XK_Down), KeyUp(XK_Down), KeyDown(XK_Down), KeyUp(XK_Down), KeyDown(XK_Down),
                       KeyUp(XK_Down), KeyDown(XK_Delete), KeyUp(XK_Delete) } },
                   [&] { return form.list.GetCount() == 5; });
    std::vector<std::string> rows;
    for(int i = 0; i < form.list.GetCount(); i++)
        rows.push_back(form.list.Get(i, 0).ToString().Begin());
    EXPECT_EQ(rows, (std::vector<std::string>{ "r0", "r1", "r2", "r3", "r5" })) << "r4 deleted";

    form.button.SetFocus();
    PumpFor(30);
    RunQueuedInput(form,
                   { { KeyDown(XK_space), KeyUp(XK_space), KeyDown(XK_space), KeyUp(XK_space), KeyDown(XK_space),
                       KeyUp(XK_space) } },
                   [&] { return form.pushes == 3; });
    EXPECT_EQ(form.pushes, 3) << "three presses";
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 50, 20);
    form.pushes = 0;
    RunQueuedInput(
        form, { { KeyDown(XK_space) }, { KeyUp(XK_space) } }, [&] { return form.pushes >= 1; }, 3000, 300);
    PumpFor(50);
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 660, 40);
    EXPECT_EQ(form.pushes, 1) << "Space held";
}

// What the back end delivers for a held key's auto-repeat that waited: one key with a
// count. Each control that moves by key moves once for each repeat.
TEST_F(KeyPressesGuiTest, AKeyWithARepeatCountMovesOnceForEachRepeat)
{
    Stage stage(6);
    OpenInput window(stage, Rect(Point(20, 20), Size(500, 240)));
    ASSERT_TRUE(window.IsOpen());
    MovePointer(window.GetWindow(), Point(480, 200));
    for(const Mover& c : Movers(stage)) {
        c.prepare();
        // One press first, so that each control has a place to count on from (a menu pulled
        // down by its access key highlights nothing until the first Down).
        int start = c.position();
        TypeKey(c.xkey);
        ASSERT_TRUE(PumpUntil([&] { return c.position() == start + 1; })) << c.what;
        int want = c.position() + 3;
        DispatchKey(c.key, 3);
        PumpFor(30);
        EXPECT_EQ(c.position(), want) << c.what;
        stage.bar.CloseMenu();
        PumpFor(30);
    }
}

TEST_F(KeyPressesGuiTest, TheFileListMovesOnEveryPress)
{
    for(const char* name : { "a1", "a2", "a3", "a4", "a5", "a6" })
        MakeFile(name);
    for(Pace pace : { HUMAN, QUEUED }) {
        FileSel fs;
        ASSERT_TRUE(OpenSelector(fs, Folder()));
        fs.list.SetFocus();
        fs.list.SetCursor(0);
        PumpFor(30);
        ASSERT_EQ(CursorName(fs), "a1");
        PressThrice(fs, XK_Down, {}, pace, [&] { return CursorName(fs) == "a4"; });
        EXPECT_EQ(CursorName(fs), "a4") << (pace == HUMAN ? "at a human pace" : "queued together");
        fs.Close();
        PumpFor(30);
    }
}

// A held key's auto-repeat that waited while the program was busy comes as one key with a
// count; the list and the rich-text view move as many lines as the key repeated.
TEST_F(KeyPressesGuiTest, AHeldKeyMovesAsOftenAsItRepeated)
{
    Stage stage(300);
    OpenInput window(stage, Rect(Point(20, 20), Size(500, 240)));
    ASSERT_TRUE(window.IsOpen());
    MovePointer(window.GetWindow(), Point(480, 200));
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 50, 20);
    struct Case {
        const char* what;
        Ctrl& ctrl;
        int& downs;
        int& largest;
        std::function<int()> position;
    } cases[] = {
        { "list", stage.list, stage.list.downs, stage.list.largest_count, [&] { return stage.list.GetCursor(); } },
        { "rich-text view", stage.view, stage.view.downs, stage.view.largest_count,
          [&] { return stage.ScrolledLines(); } },
    };
    for(const Case& c : cases) {
        c.ctrl.SetFocus();
        stage.list.SetCursor(0);
        stage.view.SetScrollPosition(0);
        PumpFor(30);
        c.downs = c.largest = 0;
        // Held 400 ms while the program is busy (about 17 repeats wait), then let go.
        RunQueuedInput(
            stage, { { KeyDown(XK_Down) }, { KeyUp(XK_Down) } }, [&] { return c.downs > 0 && c.position() == c.downs; },
            3000, 400);
        EXPECT_GT(c.largest, 1) << c.what << ": the repeats that waited came as one key";
        EXPECT_GE(c.downs, 8) << c.what;
        EXPECT_EQ(c.position(), c.downs) << c.what << ": a line for every repeat";
    }
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 660, 40);
}

} // namespace
