#pragma once
// The list of hosts that receive the agent's traps, with add, edit and delete. It edits a
// copy; the caller takes hosts() when the dialog is accepted.

#include <QDialog>

#include "model/CommRecords.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace telmara {

class TfrmTrapHostsSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTrapHostsSettings(const TTrapHosts& hosts, QWidget* parent = nullptr);

    const TTrapHosts& hosts() const { return fSnmpAgentTrapHosts; }

private:
    void fillGrid(int focusRow);
    void updateButtons();
    void addHost();
    void editHost();
    void deleteHost();
    // Runs the host dialog modally, centred on the main window; true when accepted.
    bool runHostDialog(TSnmpTrapHost& host, const QString& caption);

    TTrapHosts fSnmpAgentTrapHosts;  // one entry per grid row, same order
    QTableWidget* grid;
    QLabel* lblEmpty;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
};

}  // namespace telmara
