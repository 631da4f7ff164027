#pragma once
// Small builders the system settings panels share: named controls, labels that wrap the
// long texts of these panels, drop-downs as wide as their texts, and masked fields for
// secrets.

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace telmara {

// Gives `widget` its object name and returns it.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A label for `buddy` that wraps long text instead of widening the panel.
QLabel* wrappedLabel(const QString& text, QWidget* buddy, QWidget* parent);

// Sizes a drop-down to its longest item, again after every refill, and keeps layouts from
// stretching it across the panel: its texts are never cut and it never looks like a field
// for free text.
void fitToContents(QComboBox* combo);

// A line edit that hides what is typed (passwords, keys).
QLineEdit* secretEdit(const char* name, QWidget* parent);

}  // namespace telmara
