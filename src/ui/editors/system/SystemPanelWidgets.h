#pragma once
// Small builders the system settings panels share: named controls, labels that wrap the
// long texts of these panels, and masked fields for secrets.

#include <QString>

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

// A line edit that hides what is typed (passwords, keys).
QLineEdit* secretEdit(const char* name, QWidget* parent);

}  // namespace telmara
