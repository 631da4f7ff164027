/*
 * Puts the content into a frameless, resizable scroll area and places an outside add button below
 * it. The button's clicks are relayed to the stack's hidden button, so adding still goes through
 * the stack's own slot. The button either spans the panel or sits at the left with a stretch after
 * it.
 */
#include "BottomAddButtonLayout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ActionStack.h"

namespace telmara {

void layOutWithBottomAddButton(QWidget& panel, QWidget* content, ActionStack& actions,
                               QPushButton* addButton, bool fullWidth)
{
    auto* scroll = new QScrollArea(&panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);  // takes ownership

    actions.addButton()->hide();
    QObject::connect(addButton, &QPushButton::clicked, actions.addButton(),
                     &QPushButton::click);
    auto* outer = new QVBoxLayout(&panel);
    outer->setContentsMargins(9, 0, 0, 6);
    outer->addWidget(scroll, 1);
    if (fullWidth) {
        outer->addWidget(addButton);
        return;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addStretch(1);
    outer->addLayout(buttons);
}

}  // namespace telmara
