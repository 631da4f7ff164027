#include "StoreOptionButtons.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace telmara {

StoreOptionButtons::StoreOptionButtons(const std::vector<Choice>& choices, QWidget* parent)
    : QGroupBox(tr("Parameters for saving a group of values to the server"), parent)
{
    auto* layout = new QVBoxLayout(this);
    for (const Choice& c : choices) {
        auto* rb = new QRadioButton(c.caption, this);
        rb->setObjectName(QString::fromLatin1(c.objectName));
        layout->addWidget(rb);
        buttons_.emplace_back(c.option, rb);
        // Only the user's click reports: showing an option checks buttons without it.
        connect(rb, &QRadioButton::clicked, this, [this, rb] {
            if (rb->isChecked()) Q_EMIT chosen();
        });
    }
}

void StoreOptionButtons::showOption(TStoreOption option)
{
    if (QRadioButton* target = button(option)) {
        target->setChecked(true);
        return;
    }
    // No button stands for the stored option: check none, so that a later store cannot
    // replace the option with a choice left over from another node.
    for (const auto& entry : buttons_) {
        QRadioButton* rb = entry.second;
        rb->setAutoExclusive(false);
        rb->setChecked(false);
        rb->setAutoExclusive(true);
    }
}

std::optional<TStoreOption> StoreOptionButtons::checkedOption() const
{
    for (const auto& [o, rb] : buttons_)
        if (rb->isChecked()) return o;
    return std::nullopt;
}

QRadioButton* StoreOptionButtons::button(TStoreOption option) const
{
    for (const auto& [o, rb] : buttons_)
        if (o == option) return rb;
    return nullptr;
}

}  // namespace telmara
