/*
 * Keeps each group's id as item data. fill and showGroup change the items and the selection under
 * a signal blocker, so only a user's pick passes through the activated handler to groupChosen.
 * groupId reads the same item data back.
 */
#include "RecipientGroupCombo.h"

#include <QSignalBlocker>

#include "model/Recipients.h"

namespace telmara {

RecipientGroupCombo::RecipientGroupCombo(QWidget* parent) : QComboBox(parent)
{
    // The width follows the minimum of 20 characters rather than the longest group name, so a
    // refill does not resize the field.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(20);
    // `activated` comes from the user only, never from a refill or a display.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QVariant id = itemData(index);
        // An item without valid data reports nothing.
        if (id.isValid()) Q_EMIT groupChosen(id.toInt());
    });
}

void RecipientGroupCombo::fill(const Recipients& recipients)
{
    // The id is read before clear() and looked up again after the refill, so a group that is still
    // there stays selected even if its position changed.
    const QVariant shown = currentData();
    const QSignalBlocker blocker(this);
    clear();
    for (const RecipientGroup& group : recipients.groups()) addItem(group.GroupName, group.GroupID);
    setCurrentIndex(shown.isValid() ? findData(shown) : -1);
}

bool RecipientGroupCombo::showGroup(int id)
{
    const QSignalBlocker blocker(this);
    const int index = findData(id);
    setCurrentIndex(index);
    return index >= 0;
}

void RecipientGroupCombo::showGroupOrEmpty(int id)
{
    // If the empty group has no item either, the second call also leaves no selection.
    if (!showGroup(id)) showGroup(kEmptyGroupId);
}

int RecipientGroupCombo::groupId(int noGroupValue) const
{
    const QVariant id = currentData();
    return id.isValid() ? id.toInt() : noGroupValue;
}

}  // namespace telmara
