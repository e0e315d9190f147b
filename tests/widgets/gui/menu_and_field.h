// A window with a menu bar and, under it, a field that records the keys it gets and passes
// them on, so that they reach the menu's shortcuts and the window: the program a key test
// types into.
#pragma once

#include "tests/support/x11/input_window.h"

#include "widgets/menu/menu_bar.h"

namespace QorTest {

template <class Base>
class MenuAndField : public Base {
public:
    Qor::MenuBar bar;
    InputRecorder field;

    MenuAndField()
    {
        this->AddFrame(bar);
        field.take_keys = false; // the shortcuts must reach the menu
        field.SetWantsFocus();
        field.PlaceLeft(10, 100).PlaceTop(10, 20);
        this->AppendChild(field);
    }
    // Whether the field was given the key.
    bool HasKey(Qor::dword key) const
    {
        for(const KeyRecord& k : field.keys)
            if(k.key == key)
                return true;
        return false;
    }
};

} // namespace QorTest
