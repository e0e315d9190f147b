// A program that includes only the widget library's umbrella: a window with a menu whose
// entry has a shortcut, and a field that must not be empty. The key codes come with it.
#include "widgets/widgets.h"

using namespace Qor;

struct NameWindow : TopWindow {
    MenuBar menu;
    EditField name;

    void Save() {}
    void FileMenu(Bar& bar) { bar.AddItem(MakeCallback(this, &NameWindow::Save)).Text("&Save").Key(K_CTRL | K_S); }

    NameWindow()
    {
        AddFrame(menu);
        menu.AddSubMenu(MakeCallback(this, &NameWindow::FileMenu)).Text("&File");
        name.SetConvert(SharedConvertStringNotNull());
        AppendChild(name);
    }
};

int RunNameWindow()
{
    NameWindow window;
    return window.RunThenClose();
}
