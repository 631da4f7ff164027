/*
 * Builds a controller's pin page: a combo per onboard pin, two wire sockets with a kind and a
 * 1-wire sensor count, a GPS switch, and one ModuleSlotBox per moduleSlots entry. The page keeps
 * no record of its own. showPins loads a ControllerDisplay with the page's signals blocked, and
 * user actions come out as onboardChosen, wireChosen, gpsChosen or slotChosen. The getters then
 * read the current choice back from the widgets.
 */
#include "ControllerPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ModuleSlotBox.h"

namespace telmara {

namespace {

// Only "Not used" is translated; the other kinds are fixed abbreviations. A value outside the
// listed cases yields an empty text.
QString kindText(GpioKind kind)
{
    switch (kind) {
        case GpioKind::NotUsed:
            return ControllerPage::tr("Not used");
        case GpioKind::DI:
            return QStringLiteral("DI");
        case GpioKind::AI:
            return QStringLiteral("AI");
        case GpioKind::DO:
            return QStringLiteral("DO");
        case GpioKind::AO:
            return QStringLiteral("AO");
        case GpioKind::OneWire:
            return QStringLiteral("1-wire");
    }
    return {};
}

void addKind(QComboBox* box, GpioKind kind)
{
    // The item data holds the kind as an int, which is what kindOf reads and showKind searches for
    // with findData.
    box->addItem(kindText(kind), int(kind));
}

GpioKind kindOf(const QComboBox* box)
{
    const QVariant data = box->currentData();
    // A combo with no current item counts as NotUsed.
    return data.isValid() ? static_cast<GpioKind>(data.toInt()) : GpioKind::NotUsed;
}

void showKind(QComboBox* box, std::optional<GpioKind> kind)
{
    // An empty optional, or a kind the combo does not offer (findData gives -1), leaves the combo
    // with no selection.
    box->setCurrentIndex(kind ? box->findData(int(*kind)) : -1);
}

// Wire sockets are numbered from 1 while wires_ starts at 0, so socket 2 maps to wires_[1].
constexpr std::uint8_t kFirstWire = 1;

}  // namespace

ControllerPage::ControllerPage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Built-in sockets on top: "onboard" on the left, the smaller ones stacked beside it.
    layout->addWidget(buildOnboard(), 0, 0);
    auto* side = new QVBoxLayout;
    side->addWidget(buildWire(1));
    side->addWidget(buildWire(2));
    side->addWidget(buildGps());
    side->addStretch(1);
    layout->addLayout(side, 0, 1);
    // The module slots below, two per row: mod1/mod2, then ext1 ... ext8.
    int index = 0;
    for (const ModuleSlot& slot : moduleSlots()) {
        auto* box = new ModuleSlotBox(slot, this);
        slots_.push_back(box);
        // Slots fill two columns from grid row 1: index 0 goes to row 1, column 0, and index 3
        // goes to row 2, column 1.
        layout->addWidget(box, 1 + index / 2, index % 2);
        connect(box, &ModuleSlotBox::chosen, this, &ControllerPage::slotChosen);
        ++index;
    }
    // With ten slots, rows 1 to 5 are used and row 6 takes the spare height. The empty column 2
    // takes the spare width, keeping the boxes at the left.
    layout->setRowStretch(1 + (index + 1) / 2, 1);
    layout->setColumnStretch(2, 1);
}

QWidget* ControllerPage::buildOnboard()
{
    auto* box = new QGroupBox(QStringLiteral("onboard"), this);
    box->setObjectName(QStringLiteral("grp_onboard"));
    auto* grid = new QGridLayout(box);
    int line = 0;
    for (const OnboardPin& pin : onboardPins()) {
        auto* label = new QLabel(QString::fromLatin1(pin.label), box);
        auto* choice = new QComboBox(box);
        choice->setObjectName(QStringLiteral("cbOnboard%1").arg(pin.index));
        addKind(choice, GpioKind::NotUsed);
        for (GpioKind kind : pin.kinds) addKind(choice, kind);
        label->setBuddy(choice);
        grid->addWidget(label, line, 0);
        grid->addWidget(choice, line, 1);
        // A description label is added only when the pin's description text is not empty. It is
        // translated under the "TfrmGPIOSettings" context rather than this class's.
        if (*pin.description) {
            auto* text =
                new QLabel(QCoreApplication::translate("TfrmGPIOSettings", pin.description), box);
            text->setWordWrap(true);
            text->setMinimumWidth(330);
            grid->addWidget(text, line, 2);
        }
        onboard_.emplace_back(pin.index, choice);
        const std::uint8_t index = pin.index;
        // activated fires only on a user choice, not on setCurrentIndex, so showPins never emits
        // onboardChosen.
        connect(choice, &QComboBox::activated, this,
                [this, index] { Q_EMIT onboardChosen(index); });
        ++line;
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(line, 1);
    return box;
}

QWidget* ControllerPage::buildWire(std::uint8_t socket)
{
    // Any socket other than 1 is named w2.
    const QString name = socket == 1 ? QStringLiteral("w1") : QStringLiteral("w2");
    auto* box = new QGroupBox(name, this);
    box->setObjectName(QStringLiteral("grp_%1").arg(name));
    Wire& wire = wires_[socket - kFirstWire];
    wire.kind = new QComboBox(box);
    wire.kind->setObjectName(QStringLiteral("cbWire_%1").arg(name));
    for (GpioKind kind : {GpioKind::NotUsed, GpioKind::DI, GpioKind::DO, GpioKind::OneWire})
        addKind(wire.kind, kind);
    wire.label = new QLabel(tr("Number of 1-wire sensors"), box);
    wire.sensors = new QSpinBox(box);
    wire.sensors->setObjectName(QStringLiteral("seSensors_%1").arg(name));
    // The count takes values from 1 to 255.
    wire.sensors->setRange(1, 255);
    // Each sensor count makes or removes pins: commit only a finished entry.
    wire.sensors->setKeyboardTracking(false);
    wire.label->setBuddy(wire.sensors);
    auto* grid = new QGridLayout(box);
    grid->addWidget(wire.kind, 0, 0);
    grid->addWidget(wire.label, 1, 0);
    grid->addWidget(wire.sensors, 1, 1);
    grid->setColumnStretch(2, 1);
    // The new combo has "Not used" current, so the sensor count starts hidden.
    showSensorCount(socket - kFirstWire);
    connect(wire.kind, &QComboBox::activated, this, [this, socket] {
        showSensorCount(socket - kFirstWire);
        Q_EMIT wireChosen(socket);
    });
    // valueChanged also fires when showPins sets the value from code. A wire choice is emitted
    // only while the page's signals are not blocked.
    connect(wire.sensors, &QSpinBox::valueChanged, this, [this, socket] {
        if (!signalsBlocked()) Q_EMIT wireChosen(socket);
    });
    return box;
}

QWidget* ControllerPage::buildGps()
{
    auto* box = new QGroupBox(QStringLiteral("gps"), this);
    box->setObjectName(QStringLiteral("grp_gps"));
    cbGps_ = new QComboBox(box);
    cbGps_->setObjectName(QStringLiteral("cbGps"));
    // gpsChoice and showPins use the item index (1 is "Use"), not this item data.
    cbGps_->addItem(tr("Not used"), 0);
    cbGps_->addItem(tr("Use"), 1);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(cbGps_);
    layout->addStretch(1);
    connect(cbGps_, &QComboBox::activated, this, &ControllerPage::gpsChosen);
    return box;
}

void ControllerPage::showSensorCount(std::size_t wire)
{
    const bool oneWire = kindOf(wires_[wire].kind) == GpioKind::OneWire;
    wires_[wire].label->setVisible(oneWire);
    wires_[wire].sensors->setVisible(oneWire);
}

void ControllerPage::showPins(const ControllerDisplay& shown)
{
    // The spins report every value change; a display must not look like a choice.
    const QSignalBlocker blocker(this);
    for (auto& [index, box] : onboard_) showKind(box, shown.onboard[index]);
    for (std::size_t w = 0; w < wires_.size(); ++w) {
        showKind(wires_[w].kind, shown.wire[w]);
        // The sensor value is set before showSensorCount, which shows the count only when the
        // wire's kind is 1-wire.
        wires_[w].sensors->setValue(shown.sensors[w]);
        showSensorCount(w);
    }
    cbGps_->setCurrentIndex(shown.gps ? 1 : 0);
    // A slot box with no matching socket in shown.slots keeps whatever it showed before.
    for (ModuleSlotBox* box : slots_) {
        for (const auto& [socket, slot] : shown.slots)
            if (socket == box->socket()) box->showSlot(slot);
    }
}

GpioKind ControllerPage::onboardChoice(std::uint8_t index) const
{
    // An index with no onboard combo reads as NotUsed.
    for (const auto& [i, box] : onboard_)
        if (i == index) return kindOf(box);
    return GpioKind::NotUsed;
}

GpioKind ControllerPage::wireChoice(std::uint8_t socket) const
{
    return kindOf(wires_.at(socket - kFirstWire).kind);
}

int ControllerPage::sensorCount(std::uint8_t socket) const
{
    return wires_.at(socket - kFirstWire).sensors->value();
}

bool ControllerPage::gpsChoice() const
{
    return cbGps_->currentIndex() == 1;
}

const ModuleSlotBox* ControllerPage::slotBox(std::uint8_t socket) const
{
    for (const ModuleSlotBox* box : slots_)
        if (box->socket() == socket) return box;
    // Returns nullptr when no slot box has that socket.
    return nullptr;
}

}  // namespace telmara
