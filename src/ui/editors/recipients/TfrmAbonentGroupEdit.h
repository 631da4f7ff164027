#pragma once
// Dialog that adds or edits one recipient group: its name and which subscribers belong to
// it. It only reads the recipients (names of other groups, the subscriber list); the caller
// stores the result.

#include <QDialog>

#include "model/Recipients.h"

class QLineEdit;
class QModelIndex;
class QStandardItemModel;
class QTableView;

namespace telmara {

class TfrmAbonentGroupEdit : public QDialog {
    Q_OBJECT
public:
    // A group with a negative id is a new one ("Adding a new group of subscribers").
    TfrmAbonentGroupEdit(const Recipients& recipients, const RecipientGroup& group,
                         QWidget* parent = nullptr);

    // The trimmed name and the chosen members in the table's order, with the id the
    // dialog was opened with.
    RecipientGroup group() const;

private:
    void fillSubscribers(const RecipientGroup& group);
    void toggleRow(const QModelIndex& index);
    void tryAccept();
    QList<int> selectedIds() const;

    const Recipients& recipients_;  // not owned
    int id_;
    QLineEdit* name_ = nullptr;
    QTableView* table_ = nullptr;
    QStandardItemModel* model_ = nullptr;  // owned by this dialog
};

}  // namespace telmara
