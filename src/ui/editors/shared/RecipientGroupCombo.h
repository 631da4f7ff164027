#pragma once
// A drop-down of the configuration's recipient groups, each item carrying its group id.
// Displaying and refilling never reports a choice; only the user's own choice does.

#include <QComboBox>

namespace telmara {

class Recipients;

class RecipientGroupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit RecipientGroupCombo(QWidget* parent = nullptr);

    // Refills the list from the groups, in their order, and keeps the group shown before
    // (no selection when that group is gone).
    void fill(const Recipients& recipients);
    // Selects the group with `id`; shows no selection and returns false when there is none.
    bool showGroup(int id);
    // Selects the group with `id`, or the empty group when it no longer exists; the record
    // keeps its id until the user chooses (the document writer resets ids without a group).
    void showGroupOrEmpty(int id);
    // The id of the shown group, or `noGroupValue` when none is shown (each editor has its
    // own value for "no group").
    int groupId(int noGroupValue) const;

Q_SIGNALS:
    // The user chose the group with `id`.
    void groupChosen(int id);
};

}  // namespace telmara
