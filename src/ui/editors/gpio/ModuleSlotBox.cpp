/*
 * Builds the group box for one extension-module slot. It holds a module drop-down with "Not used"
 * (data 0) followed by each extension module whose type matches the slot's. An "ext" slot also
 * gets a grid of Input/Output drop-downs, one per pin, that start hidden. showSlot pushes a stored
 * slot into the controls without emitting anything, and moduleId and pinOutputs read the user's
 * choices back. Every user activation emits chosen with the slot's socket, so the owner can read
 * both getters together.
 */
#include "ModuleSlotBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "model/PinLayouts.h"

namespace telmara {

ModuleSlotBox::ModuleSlotBox(const ModuleSlot& slot, QWidget* parent)
    : QGroupBox(QString::fromLatin1(slot.name), parent),
      socket_(slot.socket),
      cbModule_(new QComboBox(this))
{
    setObjectName(QStringLiteral("grp_%1").arg(QString::fromLatin1(slot.name)));
    cbModule_->setObjectName(QStringLiteral("cbModule_%1").arg(QString::fromLatin1(slot.name)));
    cbModule_->addItem(tr("Not used"), 0);
    // Only modules whose modType equals the slot's are offered. Each item's data is the module id,
    // which moduleId later returns.
    for (const TGHExtIO& module : extensionModules())
        if (qstrcmp(module.modType, slot.modType) == 0)
            cbModule_->addItem(QString::fromLatin1(module.name), module.id);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Configuration"), this), 0, 0);
    grid->addWidget(cbModule_, 0, 1, 1, 3);
    const bool ext = qstrcmp(slot.modType, "ext") == 0;
    // Only "ext" slots get pin drop-downs. For other slots every entry of pinLabels_ and
    // pinChoices_ stays null, and showSlot and pinOutputs check for that.
    for (int i = 0; ext && i < kModulePinChoices; ++i) {
        auto* label = new QLabel(tr("Pin") + QString::number(i + 1), this);
        auto* choice = new QComboBox(this);
        choice->setObjectName(QStringLiteral("cbPin%1_%2").arg(slot.name).arg(i + 1));
        choice->addItem(tr("Input"), 0);
        choice->addItem(tr("Output"), 1);
        // Four pins per row, each a label and its drop-down.
        grid->addWidget(label, 1 + i / 4, (i % 4) * 2);
        // Example: pin i = 5 goes to grid row 1 + 5/4 = 2, with its label in column (5%4)*2 = 2
        // and its drop-down in column 3.
        grid->addWidget(choice, 1 + i / 4, (i % 4) * 2 + 1);
        label->hide();
        choice->hide();
        pinLabels_[static_cast<std::size_t>(i)] = label;
        pinChoices_[static_cast<std::size_t>(i)] = choice;
        // QComboBox::activated fires only on user interaction, so setCurrentIndex in showSlot
        // never emits chosen.
        connect(choice, &QComboBox::activated, this, [this] { Q_EMIT chosen(socket_); });
    }
    // Column 7 is the last drop-down column ((4-1)*2+1). Stretching it keeps the pins packed to
    // the left.
    grid->setColumnStretch(7, 1);
    connect(cbModule_, &QComboBox::activated, this, [this] { Q_EMIT chosen(socket_); });
}

void ModuleSlotBox::showSlot(const ControllerDisplay::Slot& shown)
{
    // A module id without an entry shows no module.
    cbModule_->setCurrentIndex(cbModule_->findData(shown.moduleId));
    for (std::size_t i = 0; i < pinChoices_.size(); ++i) {
        if (!pinChoices_[i]) continue;
        pinLabels_[i]->setVisible(shown.showPins);
        pinChoices_[i]->setVisible(shown.showPins);
        // Item index 1 is "Output", matching the order the items were added.
        pinChoices_[i]->setCurrentIndex(shown.pinOutputs[i] ? 1 : 0);
    }
}

std::uint8_t ModuleSlotBox::moduleId() const
{
    // With no current item, currentData is an invalid QVariant whose toInt is 0, the same id as
    // "Not used".
    return static_cast<std::uint8_t>(cbModule_->currentData().toInt());
}

std::vector<bool> ModuleSlotBox::pinOutputs() const
{
    std::vector<bool> outputs;
    // Always returns kModulePinChoices entries. A slot without drop-downs reports false (input)
    // for each pin.
    for (const QComboBox* choice : pinChoices_)
        outputs.push_back(choice && choice->currentIndex() == 1);
    return outputs;
}

}  // namespace telmara
