/*
 * Keeps a QButtonGroup whose button ids are the stored codes and places the buttons on a grid. The
 * group's idClicked is forwarded as chosen, and idClicked fires only on a user click, not on
 * setChecked.
 */
#include "CodeRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace telmara {

CodeRadioGroup::CodeRadioGroup(const QString& title, int columns, QWidget* parent)
    : QGroupBox(title, parent),
      group_(new QButtonGroup(this)),
      layout_(new QGridLayout(this)),
      columns_(columns)
{
    connect(group_, &QButtonGroup::idClicked, this, &CodeRadioGroup::chosen);
}

QRadioButton* CodeRadioGroup::addChoice(std::uint8_t code, const QString& caption)
{
    auto* button = new QRadioButton(caption, this);
    const int index = static_cast<int>(group_->buttons().size());
    group_->addButton(button, code);
    // index is the button count before this one. With 2 columns, the fifth button (index 4) goes
    // to row 2, column 0. columns must be positive.
    layout_->addWidget(button, index / columns_, index % columns_);
    return button;
}

QRadioButton* CodeRadioGroup::button(std::uint8_t code) const
{
    return qobject_cast<QRadioButton*>(group_->button(code));
}

void CodeRadioGroup::showCode(std::uint8_t code)
{
    if (QAbstractButton* target = group_->button(code)) {
        target->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
    // every button is cleared.
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
    group_->setExclusive(true);
}

std::optional<std::uint8_t> CodeRadioGroup::checkedCode() const
{
    const int id = group_->checkedId();
    if (id < 0) return std::nullopt;
    return static_cast<std::uint8_t>(id);
}

}  // namespace telmara
