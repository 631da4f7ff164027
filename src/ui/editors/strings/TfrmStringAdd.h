#pragma once
// Dialog that adds or changes one modem string. "Ok" hands the typed name and value to the
// caller's store; a refusal is shown and keeps the dialog open with the focus on the name,
// so the configuration is only ever changed by an accepted dialog.

#include <QDialog>
#include <functional>

#include "model/ModemStringRules.h"

class QLabel;
class QLineEdit;

namespace telmara {

class TfrmStringAdd : public QDialog {
    Q_OBJECT
public:
    // Checks and stores the typed name and value; a refusal changes nothing.
    using Store = std::function<ModemStringOutcome(const QString& name, const QString& value)>;

    struct Setup {
        bool adding = true;
        bool nameEditable = true;
        QString name;
        QString value;
        bool showInitialValue = false;
        QString initialValue;
    };

    TfrmStringAdd(const Setup& setup, Store store, QWidget* parent = nullptr);

private:
    void tryAccept();

    Store store_;
    QLineEdit* name_ = nullptr;
    QLineEdit* value_ = nullptr;
};

}  // namespace telmara
