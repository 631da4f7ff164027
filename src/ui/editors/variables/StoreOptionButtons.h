#pragma once
// The "Parameters for saving a group of values to the server" box of the variables root and
// of a group of variables: one radio button per saving option the editor offers. Showing
// an option never reports a choice; an option without a button shows none checked.

#include <QGroupBox>
#include <optional>
#include <utility>
#include <vector>

#include "model/Enums.h"

class QRadioButton;

namespace telmara {

class StoreOptionButtons : public QGroupBox {
    Q_OBJECT
public:
    // Buttons top to bottom: the option each stands for, its object name and caption.
    struct Choice {
        TStoreOption option;
        const char* objectName;
        QString caption;
    };
    StoreOptionButtons(const std::vector<Choice>& choices, QWidget* parent = nullptr);

    void showOption(TStoreOption option);
    // The option of the checked button; empty when none is checked.
    std::optional<TStoreOption> checkedOption() const;
    QRadioButton* button(TStoreOption option) const;

Q_SIGNALS:
    // The user checked a button.
    void chosen();

private:
    std::vector<std::pair<TStoreOption, QRadioButton*>> buttons_;  // widgets owned by the box
};

}  // namespace telmara
