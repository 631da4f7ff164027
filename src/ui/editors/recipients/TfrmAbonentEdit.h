#pragma once
// Dialog that adds or edits one subscriber. It only reads the recipients (for the
// duplicate-contact check); the caller stores the result.

#include <QDialog>
#include <QList>

#include "model/Recipients.h"

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QWidget;

namespace telmara {

class TfrmAbonentEdit : public QDialog {
    Q_OBJECT
public:
    // A subscriber with a negative id is a new one ("Add new subscriber").
    TfrmAbonentEdit(const Recipients& recipients, const Subscriber& subscriber,
                    QWidget* parent = nullptr);

    // The entered subscriber with trimmed texts and the id it was opened with.
    Subscriber subscriber() const;

private:
    void tryAccept();
    void updateContactsEnabled();
    // A contact field with its sending box, which follows whether the typed text is empty.
    QCheckBox* addContact(QFormLayout& form, QLineEdit*& edit, const QString& label,
                          const QString& boxText, const QString& name);

    const Recipients& recipients_;  // not owned
    int id_;
    QLineEdit* name_ = nullptr;
    QCheckBox* active_ = nullptr;
    QList<QWidget*> contactWidgets_;  // labels, fields, boxes and note; owned by the dialog
    QLineEdit* phone_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* telegram_ = nullptr;
    QCheckBox* sendSms_ = nullptr;
    QCheckBox* sendEmail_ = nullptr;
    QCheckBox* sendTelegram_ = nullptr;
};

}  // namespace telmara
