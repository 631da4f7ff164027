/*
 * A combo box whose list and closed text come from two sources. The list is refilled from the
 * offered-protocols callback on showProtocol and each time the popup opens. paintEvent draws the
 * stored protocol's text whatever item is current. A pick by the user emits protocolChosen with
 * the protocol taken from the item's data.
 */
#include "ProtocolComboBox.h"

#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "model/ChannelEditRules.h"

namespace telmara {

ProtocolComboBox::ProtocolComboBox(QWidget* parent) : QComboBox(parent)
{
    // The closed box may show a protocol the list does not hold: size for the longest text.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Room for 18 characters, so the closed box keeps its width even when the list is short or
    // empty.
    setMinimumContentsLength(18);
    // activated fires only for a user's pick, never for rebuild's setCurrentIndex; the range check
    // drops an index of -1.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < count())
            Q_EMIT protocolChosen(static_cast<TProtocol>(itemData(index).toInt()));
    });
}

void ProtocolComboBox::setOfferedSource(std::function<QList<TProtocol>()> offered)
{
    offered_ = std::move(offered);
}

void ProtocolComboBox::showProtocol(TProtocol stored)
{
    stored_ = stored;
    rebuild();
    update();
}

QString ProtocolComboBox::shownText() const
{
    return protocolText(stored_);
}

QList<TProtocol> ProtocolComboBox::listedProtocols() const
{
    QList<TProtocol> list;
    for (int i = 0; i < count(); ++i) list << static_cast<TProtocol>(itemData(i).toInt());
    return list;
}

void ProtocolComboBox::showPopup()
{
    rebuild();
    QComboBox::showPopup();
}

void ProtocolComboBox::rebuild()
{
    // Blocks signals so clearing and refilling the list report no index changes.
    const QSignalBlocker quiet(this);
    clear();
    const QList<TProtocol> offered = offered_ ? offered_() : QList<TProtocol>();
    for (TProtocol p : offered) addItem(protocolText(p), static_cast<int>(p));
    // indexOf gives -1 when the stored protocol is not offered, leaving no item current. For
    // example, offered {A, B} with C stored shows no item in the list, yet the closed box still
    // reads C through paintEvent.
    setCurrentIndex(static_cast<int>(offered.indexOf(stored_)));
}

void ProtocolComboBox::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = shownText();
    // Clears the icon so only the stored protocol's text is drawn.
    option.currentIcon = {};
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace telmara
