/*
 * Helpers shared by the recipient lists and dialogs, each a free function with no state of its
 * own. They cover the order in which subscribers are shown, a common set-up for list views, the
 * Add/Edit/Delete row and the message boxes. The boxes take their title from the application's
 * display name.
 */
#include "RecipientWidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "model/Recipients.h"

namespace telmara {

std::vector<const Subscriber*> subscribersInDisplayOrder(const Recipients& recipients)
{
    std::vector<const Subscriber*> order;
    // The result holds exactly one pointer per subscriber, so reserving that count avoids growing
    // the vector while filling it.
    order.reserve(recipients.subscribers().size());
    for (const Subscriber& s : recipients.subscribers()) order.push_back(&s);
    // Example: "bob"/"+72" and "Bob"/"+71" compare equal by name, so the phones decide and "Bob"
    // comes first. Two entries equal in both keep their list order because the sort is stable.
    std::stable_sort(order.begin(), order.end(), [](const Subscriber* a, const Subscriber* b) {
        if (const int byName = a->Name.compare(b->Name, Qt::CaseInsensitive); byName != 0)
            return byName < 0;
        return a->Tel.compare(b->Tel, Qt::CaseInsensitive) < 0;
    });
    return order;
}

void setUpListView(QAbstractItemView& view)
{
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setAlternatingRowColors(true);
}

ListButtons addListButtons(QBoxLayout& layout, QWidget& owner)
{
    auto* row = new QHBoxLayout;
    // The layout only arranges the buttons. Each button is parented to `owner`, so it lives as
    // long as that widget.
    layout.addLayout(row);  // takes ownership of `row`
    ListButtons buttons{new QPushButton(QStringLiteral("Add"), &owner),
                        new QPushButton(QStringLiteral("Edit"), &owner),
                        new QPushButton(QStringLiteral("Delete"), &owner)};
    buttons.add->setObjectName(QStringLiteral("addButton"));
    buttons.edit->setObjectName(QStringLiteral("editButton"));
    buttons.remove->setObjectName(QStringLiteral("deleteButton"));
    row->addWidget(buttons.add);
    row->addWidget(buttons.edit);
    row->addWidget(buttons.remove);
    row->addStretch();
    // The struct is returned so the caller can connect each button's clicks to its own handler.
    return buttons;
}

void showRecipientError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), text);
}

bool askRecipientQuestion(QWidget* parent, const QString& text)
{
    // No is the default button, so pressing Enter without choosing answers false.
    return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool askRecipientWarning(QWidget* parent, const QString& text)
{
    // Same Yes/No logic as the question box, with No as the default, shown with a warning icon.
    return QMessageBox::warning(parent, QApplication::applicationDisplayName(), text,
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace telmara
