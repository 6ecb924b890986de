// The one way the program shows a dialog made from a template: every
// editable field declares what it holds (platform::FieldContent), and OK
// refuses what a field the user changed cannot hold before the dialog's own
// test runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"

// The ids of the edit fields the dialog shows enabled and editable that
// declare nothing.
std::vector<int> UndeclaredFields(const platform::DialogTemplate& dialog);

// What the first field the user changed from the record the dialog opened
// with must hold, named as FieldName names it ("bottom (cm) must be finite,
// above 0 and at most 100"), or what the larger of an order must be ("s max
// must be finite, above s min and at most 1e+06"); empty when all pass.
// Fields the dialog hides or disables are not checked: nothing uses them. A
// field whose check box (FieldContent::onlyWith) is off keeps a number as
// typed, to be checked against its range once the box is ticked, and is
// refused only when the user changed it to a text that is no finite number.
// A field whose box was ticked since the dialog opened is checked as if
// typed now, whatever it held. A field left as it opened keeps the value the
// program holds and is not refused for its range, but a field of a ticked
// box that holds no finite number is. The larger of an order is refused below the smaller
// whenever the smaller counts and holds a finite number, within its own
// range or not.
std::string DeclaredFieldsRefusal(const platform::DialogTemplate& dialog,
                                  const platform::Transfer& opened,
                                  const platform::Transfer& entered);

// Shows the dialog as platform::runDialog does. A template with an
// undeclared editable field is a fault of the program: std::logic_error,
// nothing shown. On OK the declared fields are checked first: a refusal is
// said in the "Invalid Entry" box and the dialog stays open with the typed
// text; then canClose decides. No field is left holding nan, junk or
// nothing that it did not open with.
platform::Answer RunCheckedDialog(
    const platform::DialogTemplate& dialog, platform::Transfer& record,
    const std::function<bool(const platform::Transfer&)>& canClose = {});
