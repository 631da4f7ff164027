#pragma once
// Lets the user pick one of the mobile networks the modem found.

#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;
class QPushButton;

namespace telmara {

// One network as listed: its text and its numeric code.
struct OperatorEntry {
    QString text;
    int code = 0;
};

class TfrmOperators : public QDialog {
    Q_OBJECT
public:
    // Lists `entries` in the given order; the entry at `currentIndex` is selected unless it
    // is -1 (or outside the list).
    explicit TfrmOperators(const QList<OperatorEntry>& entries, int currentIndex,
                           QWidget* parent = nullptr);

    // The chosen network's code as decimal text; empty until "Select" was pressed.
    QString userselectedOperator;

private:
    int selectedCode() const;
    void updateSelectButton();
    void selectClicked();

    QListWidget* lstOperators;  // owned by the dialog
    QPushButton* btnSelect;     // owned by the dialog
};

}  // namespace telmara
