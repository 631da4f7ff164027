/*
 * A read-only dialog lists the given log lines, one per row, under a heading, with one default OK
 * button that closes it as accepted. showLog builds the dialog on the stack, runs it modally and
 * returns once it closes.
 */
#include "TfrmResult.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace telmara {

TfrmResult::TfrmResult(const QStringList& lines, QWidget* parent)
    : QDialog(parent), memLog(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Modem start log"));
    auto* heading = new QLabel(QStringLiteral("Modem start log with settings:"), this);

    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    // Without wrapping, each printed line stays on one row and a long line scrolls sideways
    // instead of breaking.
    memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    memLog->setPlainText(lines.join(QLatin1Char('\n')));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(memLog, 1);
    layout->addWidget(buttons);
    resize(560, 400);
}

void TfrmResult::showLog(QWidget* parent, const QStringList& lines)
{
    TfrmResult dialog(lines, parent);
    dialog.exec();
}

}  // namespace telmara
