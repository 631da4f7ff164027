/*
 * Builds the pin page of a KA50-ZEL or PX2-ZEL modem. Each pin gets a grid row with a pin label, a
 * name label and its own exclusive QButtonGroup of radio buttons. Button ids are TGPIOConfigType
 * codes, plus kUse for PX2's single "Use" button. showRows fills rows from the model's PinRow
 * list, hiding rows it has no entry for. checkedChoices maps each shown row's checked button back
 * to a state paired with the row's entry. The model passed to the constructor decides the row
 * count and the layout, and addRow and showRows branch on it again.
 */
#include "PinRadioPage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ConnectorPicture.h"

namespace telmara {

namespace {

// Button ids equal the TGPIOConfigType codes, so checkedId casts straight back to a state.
constexpr int kNotUse = static_cast<int>(TGPIOConfigType::gpioNotUse);
constexpr int kInput = static_cast<int>(TGPIOConfigType::gpioInput);
constexpr int kOutput = static_cast<int>(TGPIOConfigType::gpioOutput);
// PX2-ZEL's "Use" button takes the row's own meaning when shown.
constexpr int kUse = 100;

}  // namespace

PinRadioPage::PinRadioPage(TModemModel model, QWidget* parent) : QWidget(parent), model_(model)
{
    const bool px2 = model == TModemModel::TModem_PX2_ZEL;
    auto* box = new QGroupBox(px2 ? tr("Socket") : tr("Microfit 10 socket"), this);
    box->setObjectName(px2 ? QStringLiteral("grpSocket") : QStringLiteral("grpMicrofit"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    int line = 0;
    if (px2) {
        grid->addWidget(new QLabel(tr("Do not use"), box), line, 1);
        grid->addWidget(new QLabel(tr("Use"), box), line, 2);
        grid->addWidget(new QLabel(tr("Name"), box), line, 3);
        ++line;
    }
    // The number of rows is fixed per model. showRows hides any rows beyond the list it is given.
    const int count = px2 ? kPx2Rows : kKa50Rows;
    rows_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) addRow(grid, box, line + i);
    // Column 4 holds KA50's name labels and is empty on PX2; stretching it absorbs any extra width
    // to the right.
    grid->setColumnStretch(4, 1);

    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->addLayout(grid);
    // Only KA50 shows the connector picture beside the grid.
    if (!px2) {
        auto* picture = new ConnectorPicture(box);
        picture->setObjectName(QStringLiteral("imgMicrofit"));
        picture->setToolTip(tr("Microfit 10 socket view"));
        boxLayout->addWidget(picture, 0, Qt::AlignTop);
    }
    boxLayout->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box, 0, Qt::AlignLeft);
    layout->addStretch(1);
}

void PinRadioPage::addRow(QGridLayout* grid, QWidget* parent, int line)
{
    const bool px2 = model_ == TModemModel::TModem_PX2_ZEL;
    // The QButtonGroup is a QObject rather than a widget, so it is parented to the page, which
    // owns it.
    Row row{new QLabel(parent), new QLabel(parent), new QButtonGroup(this)};
    // The row's index is its position before push_back, so the third row gets names such as
    // "lblPin2".
    const int index = static_cast<int>(rows_.size());
    row.pin->setObjectName(QStringLiteral("lblPin%1").arg(index));
    row.name->setObjectName(QStringLiteral("lblName%1").arg(index));
    row.name->setMinimumWidth(90);
    grid->addWidget(row.pin, line, 0);
    auto add = [&](int id, const QString& text, int column) {
        // PX2 buttons are left without text; the column titles added in the constructor name them.
        auto* button = new QRadioButton(px2 ? QString() : text, parent);
        button->setObjectName(QStringLiteral("rb%1_%2").arg(index).arg(id));
        row.group->addButton(button, id);
        grid->addWidget(button, line, column);
    };
    if (px2) {
        add(kNotUse, tr("Do not use"), 1);
        add(kUse, tr("Use"), 2);
        grid->addWidget(row.name, line, 3);
    } else {
        add(kNotUse, tr("Do not use"), 1);
        add(kInput, tr("Input"), 2);
        add(kOutput, tr("Output"), 3);
        grid->addWidget(row.name, line, 4);
    }
    // idClicked is emitted only on a user click, never on setChecked, so showRows never reports a
    // choice.
    connect(row.group, &QButtonGroup::idClicked, this, &PinRadioPage::chosen);
    rows_.push_back(row);
}

void PinRadioPage::showRows(const std::vector<PinRow>& rows)
{
    const bool px2 = model_ == TModemModel::TModem_PX2_ZEL;
    // The loop runs over the page's own rows. Any PinRow entries beyond rows_.size() are ignored.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        row.shown = i < rows.size();
        row.pin->setVisible(row.shown);
        row.name->setVisible(row.shown);
        for (auto* button : row.group->buttons()) button->setVisible(row.shown);
        // Unchecking every button needs a non-exclusive group for a moment.
        row.group->setExclusive(false);
        for (auto* button : row.group->buttons()) button->setChecked(false);
        if (row.shown) {
            const PinRow& shown = rows[i];
            row.entry = shown.entry;
            row.pin->setText(tr("Pin") + QString::number(shown.pinNumber));
            row.name->setText(shown.name);
            int id = static_cast<int>(shown.state);
            // On PX2, a state equal to the row's useState checks "Use". Any other state except
            // gpioNotUse becomes id -1, and button(-1) is null, so nothing is checked. On KA50, a
            // state code with no button is also left unchecked.
            if (px2 && shown.state == shown.useState) id = kUse;
            if (px2 && id != kUse && id != kNotUse) id = -1;
            if (auto* button = row.group->button(id)) button->setChecked(true);
            // The "Use" button of an output row is an output button.
            if (px2) row.group->button(kUse)->setProperty("useState", int(shown.useState));
        }
        // Exclusivity is restored for every row, shown or hidden, after its buttons are reset.
        row.group->setExclusive(true);
    }
}

std::vector<PinStateChoice> PinRadioPage::checkedChoices() const
{
    std::vector<PinStateChoice> choices;
    for (const Row& row : rows_) {
        if (!row.shown) continue;
        // checkedId is -1 when no button in the row is checked.
        int id = row.group->checkedId();
        // The "Use" button carries the row's useState as a property set by showRows. This turns it
        // back into the real input or output state.
        if (id == kUse) id = row.group->button(kUse)->property("useState").toInt();
        // Rows with nothing checked are left out of the result.
        if (id < 0) continue;
        choices.push_back({row.entry, static_cast<TGPIOConfigType>(id)});
    }
    return choices;
}

}  // namespace telmara
