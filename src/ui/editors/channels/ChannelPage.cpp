/*
 * Base for a protocol page. Each row is a control whose user changes go through the shared
 * ChannelStore, with a per-row write callback that assigns the value into the channel record and
 * returns the bool that store_ receives.
 */
#include "ChannelPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>

namespace telmara {

ChannelPage::ChannelPage(const QString& title, ChannelStore store, QWidget* parent)
    : QGroupBox(title, parent), store_(std::move(store)), form_(new QFormLayout(this))
{
    // Fields keep their size hint, so short spins and drop-downs do not stretch across the group
    // box.
    form_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form_->setLabelAlignment(Qt::AlignLeft);
}

QSpinBox* ChannelPage::addSpin(const QString& label, const char* name, const IntRange& range,
                               std::function<bool(TCommChannelRec&, int)> write)
{
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(range.minimum, range.maximum);
    spin->setSingleStep(range.step);
    // valueChanged also fires when show() sets the value from code, unlike the drop-down's
    // activated, which fires only for user picks.
    connect(spin, &QSpinBox::valueChanged, this, [this, write](int value) {
        store_([&write, value](TCommChannelRec& ch) { return write(ch, value); });
    });
    form_->addRow(label, spin);
    return spin;
}

QComboBox* ChannelPage::addChoice(const QString& label, const char* name, const QStringList& items,
                                  std::function<bool(TCommChannelRec&, int)> write)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    connect(combo, &QComboBox::activated, this, [this, write](int index) {
        store_([&write, index](TCommChannelRec& ch) { return write(ch, index); });
    });
    form_->addRow(label, combo);
    return combo;
}

}  // namespace telmara
