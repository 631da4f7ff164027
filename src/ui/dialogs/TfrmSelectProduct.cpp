/*
 * Builds a small modal list of the modem models in `models`, each item carrying its enum value.
 * storeModel records the value of an item that is clicked or activated in fSelectedModel, and
 * selectModel runs the dialog and returns that value only when the dialog is accepted.
 */
#include "TfrmSelectProduct.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "model/ModelNames.h"

namespace telmara {

TfrmSelectProduct::TfrmSelectProduct(const std::vector<TModemModel>& models, QWidget* parent)
    : QDialog(parent), lstModels(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Select device"));
    auto* label = new QLabel(
        QStringLiteral("The ZEL-modem model is not selected in the settings. Please indicate "
                       "the model of the ZEL-modem from the list for which the file with the "
                       "manual will be opened."),
        this);
    label->setWordWrap(true);

    lstModels->setObjectName(QStringLiteral("lstModels"));
    // The loop runs from 1 through kModemModelCount - 1 in enum order. Each model found in
    // `models` gets one item, even when it appears more than once there, and value 0 is never
    // listed.
    for (int m = 1; m < kModemModelCount; ++m) {
        const auto model = static_cast<TModemModel>(m);
        if (std::find(models.begin(), models.end(), model) == models.end()) continue;
        auto* item = new QListWidgetItem(modelName(model), lstModels);  // owned by the list
        // storeModel reads the enum's integer back from UserRole.
        item->setData(Qt::UserRole, m);
    }
    connect(lstModels, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { storeModel(item); });
    // Enter on an item chosen with the keyboard picks it as a click would, and then also
    // confirms the dialog.
    connect(lstModels, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { storeModel(item); });

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lstModels, 1);
    layout->addWidget(buttons);
    resize(360, 280);
}

TModemModel TfrmSelectProduct::selectModel(QWidget* parent, const std::vector<TModemModel>& models)
{
    TfrmSelectProduct dialog(models, parent);
    // Cancelling returns TNone even after an item was clicked; accepting without any click also
    // returns TNone.
    return dialog.exec() == QDialog::Accepted ? dialog.fSelectedModel : TModemModel::TNone;
}

void TfrmSelectProduct::storeModel(const QListWidgetItem* item)
{
    // A null item leaves the earlier choice unchanged.
    if (item) fSelectedModel = static_cast<TModemModel>(item->data(Qt::UserRole).toInt());
}

}  // namespace telmara
