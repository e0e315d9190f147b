// The selector's file name field: an EditString that tells of every change of its text,
// whoever made it (the user typing, the list naming its cursor entry, a program proposing a
// name with SetText before or while the dialog runs), so that the accept button follows it.
#pragma once

#include "foundation/callback.h"
#include "widgets/edit/edit_field.h"

namespace Qor {

class FileNameField : public EditString {
public:
    Callback WhenTextChanged;

    void AfterUpdate() override
    {
        EditString::AfterUpdate();
        WhenTextChanged();
    }
};

} // namespace Qor
