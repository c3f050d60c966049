#pragma once

// Makes one of the dialog's controls from its template entry: the Qt widget that stands for
// the template's class and styles, placed and sized in pixels, carrying its control id.

#include "qt/DialogUnits.h"
#include "ui/DialogTemplate.h"

#include <vector>

class QWidget;

QWidget* CreateControl(const ControlTemplate& control, QWidget* dialog, DialogBaseUnits units);

// Names the controls for a screen reader, given in template order: a label right before an
// edit is that edit's buddy and gives it its name; the controls without a label take theirs
// from ui/ControlNames.h.
void NameControls(const std::vector<QWidget*>& controls);

// The id a control was made with; 0 for a widget that is not one of the dialog's controls.
int ControlId(const QWidget* widget);
