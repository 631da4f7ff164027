#pragma once
// A person at the keyboard: the window comes to the front, a click puts the focus into the
// field, and the text arrives key by key.

#include <gtest/gtest.h>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace telmara::test {

// Brings the window of `widget` to the front, as a person's click on it would.
inline void activate(QWidget* widget)
{
    QWidget* window = widget->window();
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

// Clicks into `field` (at `at`, its middle by default).
inline void clickInto(QWidget* field, QPoint at = {})
{
    activate(field);
    QTest::mouseClick(field, Qt::LeftButton, {}, at.isNull() ? field->rect().center() : at);
}

// Clicks into `field`, selects what it holds and types `text` key by key.
inline void clickAndType(QWidget* field, const QString& text)
{
    clickInto(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

}  // namespace telmara::test
