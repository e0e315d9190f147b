// A window's content of one editable field for the edit-field tests on the X server; it
// counts the field's actions.
#pragma once

#include "tests/support/lambda_callback.h"

#include "draw/look/sys_colors.h"
#include "draw/target/draw.h"
#include "widgets/edit/edit_field.h"

namespace QorTest {

class FieldForm : public Qor::Ctrl {
public:
    Qor::EditField field;
    int actions = 0;

    FieldForm()
    {
        AppendChild(field);
        field.SetRect(10, 10, 200, 24);
        field.SetEditable();
        field.SetAction(Lambda([this] { actions++; }));
    }
    void Paint(Qor::Draw& w) override { w.DrawRect(Qor::Rect(GetSize()), Qor::SysColorFace()); }
};

} // namespace QorTest
