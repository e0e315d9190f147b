// The standard row menu: the row commands a list's options allow, each with its help text
// and key. The same builder serves the right-click menu and the keys the list leaves over.

#include "lists/array/array_column.h"

#include "ctrl/input/key_codes.h"
#include "foundation/callback_action.h"
#include "foundation/values/format.h"
#include "foundation/values/translate.h"
#include "widgets/bar/bar.h"

namespace Qor {

// Adds one item for each command the options permit and greys out those that cannot run in the
// present state. The option decides whether an item appears; the cursor and edit state decide
// whether it is enabled. Since an item carries its key along with its command, the choice of keys
// here also settles what the keyboard does.
void ArrayCtrl::StdBar(Bar& bar)
{
    const char* name = row_name.Begin();
    // The row name is formatted into the text after translation, so a translated text has to keep
    // its %s placeholder.
    auto item = [&](bool enable, const char* text, const char* help, dword key, void (ArrayCtrl::*command)()) {
        bar.AddMenuItem(enable, PrintfToString(Translate(text), name).Begin(), MakeCallback(this, command))
            .Help(PrintfToString(Translate(help), name).Begin())
            .Key(key);
    };
    bool editable = IsEditable();
    // Inserting stays enabled during an edit because DoInsert copes with a row that refuses to be
    // left; appending, duplicating, editing and deleting wait until no edit is open.
    bool idle = editable && !IsEditing();
    bool on_row = idle && cursor >= 0;
    bool appending = HasOption(APPENDING_ALLOWED) || HasOption(AUTO_APPEND);
    bool inserting = HasOption(INSERTING_ALLOWED);
    const char* before = "Insert %s before";
    const char* before_help = "Insert a new %s into the table before current";
    const char* after = "Insert %s after";
    const char* after_help = "Insert a new %s into the table after current";
    if(inserting)
        item(editable, "Insert %s", "Insert a new %s into the table.", K_INSERT, &ArrayCtrl::DoInsertBefore);
    // The mode decides which side the plain Insert key serves: 1 gives it to inserting before and
    // Shift+Insert to inserting after, 2 the other way round. Other values add neither item.
    switch(GetInsertMode()) {
    case 1:
        item(editable, before, before_help, K_INSERT, &ArrayCtrl::DoInsertBefore);
        item(editable, after, after_help, K_SHIFT | K_INSERT, &ArrayCtrl::DoInsertAfter);
        break;
    case 2:
        item(editable, after, after_help, K_INSERT, &ArrayCtrl::DoInsertAfter);
        item(editable, before, before_help, K_SHIFT | K_INSERT, &ArrayCtrl::DoInsertBefore);
        break;
    default:
        break;
    }
    // Append takes the plain Insert key only when INSERTING_ALLOWED has not claimed it above.
    if(appending)
        item(idle, "Append %s", "Append a new %s at the end of the table.", inserting ? K_SHIFT | K_INSERT : K_INSERT,
             &ArrayCtrl::DoAppend);
    if(HasOption(DUPLICATING_ALLOWED))
        item(on_row, "Duplicate %s", "Duplicate current table %s.", K_CTRL | K_INSERT, &ArrayCtrl::DoDuplicate);
    // Editing is offered as soon as one column has an editor, whichever column that is.
    bool editors = false;
    for(const Column& c : columns)
        editors = editors || c.GetEditor();
    if(editors)
        item(on_row, "Edit %s", "Edit active %s.", K_CTRL | K_ENTER, &ArrayCtrl::DoEdit);
    if(HasOption(REMOVING_ALLOWED))
        item(on_row, "Delete %s\tDelete", "Delete active %s.", K_DELETE, &ArrayCtrl::RemoveCommand);
    if(HasOption(MOVING_ALLOWED)) {
        // The limits match those of SwapWithNeighbour: of three rows, row 0 can only move down and
        // row 2 only up.
        item(cursor > 0, "Move %s up", "Swap %s with previous thus moving it up.", K_CTRL | K_UP, &ArrayCtrl::DoMoveUp);
        item(cursor >= 0 && cursor < GetCount() - 1, "Move %s down", "Swap %s with next thus moving it down.",
             K_CTRL | K_DOWN, &ArrayCtrl::DoMoveDown);
    }
    if(HasOption(MULTI_SELECT))
        bar.AddMenuItem(GetCount() > 0, PrintfToString(Translate("Select all"), name).Begin(),
                        MakeCallback(this, &ArrayCtrl::SelectAll))
            .Help(Translate("Select all table rows"))
            .Key(K_CTRL | K_A);
}

} // namespace Qor
