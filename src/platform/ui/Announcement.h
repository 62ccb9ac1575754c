#pragma once

class QString;
class QWidget;

namespace zorv::platform {

// Tells a screen reader a short message about the widget that has the keyboard (a refused key, a count found):
// the message becomes the widget's description and is raised as an alert. What the eye sees is shown apart.
void announce(QWidget* widget, const QString& message);

} // namespace zorv::platform
