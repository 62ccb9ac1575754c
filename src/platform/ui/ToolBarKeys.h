#pragma once

#include <QList>

#include <functional>

class QToolBar;
class QToolButton;

namespace zorv::platform {

// Puts the buttons of a tool bar into the window's Tab order: each takes the keyboard by Tab and is pressed by
// Space or Enter, and Left and Right move along the bar. Applies to the buttons on the bar at the time of the call.
// Given `leave` (the window's command bar), Down also opens a button's menu and Escape calls `leave`.
void reachByTab(QToolBar* bar, const std::function<void()>& leave = {});

// The bar's buttons the keyboard can go to now: shown and enabled, in the bar's order.
QList<QToolButton*> reachableButtons(const QToolBar* bar);

} // namespace zorv::platform
