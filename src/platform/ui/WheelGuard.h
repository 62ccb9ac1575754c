#pragma once

class QWidget;

namespace zorv::platform {

// Keeps the mouse wheel from changing a drop-down, spin box or date editor that the clerk has not clicked or
// tabbed into: a wheel turn over it scrolls what holds it instead, so a form can be scrolled without silently
// changing the values that pass under the pointer. Applies to the editors under `root` at the time of the call.
void keepWheelFromUnfocusedEditors(QWidget* root);

} // namespace zorv::platform
