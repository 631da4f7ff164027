#pragma once
// The SNMPv3 user list with the selected user's parameters, embedded in the security
// dialog. It edits its own copy of the users; getUsers hands them back after the checks.

#include <QWidget>

#include "model/CommRecords.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace telmara {

class TfrmSnmpUSM : public QWidget {
    Q_OBJECT
public:
    TfrmSnmpUSM(const TUSM& users, bool scenarioIsManager, QWidget* parent = nullptr);

    // Copies the users into `users` in list order. When a name is empty or taken twice, or
    // a password is too short, that user is selected with the offending field focused,
    // `users` is left alone and the message is returned; otherwise the result is empty.
    QString getUsers(TUSM& users);

private:
    void displaySelected();
    void storeSelected();
    void addUser();
    void deleteUser();
    int selectedRow() const;

    TUSM users_;  // one entry per list row, same order
    bool fScenarioIsManager;
    bool fUpdating = false;
    QListWidget* lstUsers;
    QPushButton* btnNewUser;
    QPushButton* btnDeleteUser;
    QGroupBox* grpParameters;
    QLineEdit* edtUserName;
    QComboBox* cmbAuthProtocol;
    QLineEdit* edtAuthPassword;
    QComboBox* cmbPrivacyProtocol;
    QLineEdit* edtPrivacyPassword;
    QCheckBox* cbReading;
    QCheckBox* cbWriting;
    QCheckBox* cbTraps;
};

}  // namespace telmara
