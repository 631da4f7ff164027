/*
 * Shows a read-only block of plain, mouse-selectable text. setInfoText replaces the text and
 * infoText reads it back. UpdateDisplayData does nothing, so the text changes only when a caller
 * sets it.
 */
#include "TfrmInfo.h"

#include <QLabel>
#include <QVBoxLayout>

namespace telmara {

TfrmInfo::TfrmInfo(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent), lblInfo(new QLabel(this))
{
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Slightly larger text in lines of a readable length: the panel is read, not filled in.
    QFont font = lblInfo->font();
    // A font given in pixels reports a point size of -1, so only a positive point size is scaled
    // up.
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * 1.1);
    lblInfo->setFont(font);
    lblInfo->setMaximumWidth(720);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(lblInfo);
    layout->addStretch(1);
}

void TfrmInfo::setInfoText(const QString& text)
{
    lblInfo->setText(text);
}

QString TfrmInfo::infoText() const
{
    return lblInfo->text();
}

}  // namespace telmara
