// The model change of the configuration, shared by the system settings panel and the
// question asked when the connected modem is another model.

#include <QApplication>
#include <QMessageBox>

#include "Messages.h"
#include "TfrmMain.h"
#include "model/Configuration.h"
#include "model/ModelChange.h"
#include "model/TreeNode.h"

namespace telmara {

namespace {

bool confirmPartialReset(QWidget* parent, const QString& description)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    TfrmMain::tr("The current configuration will be partially reset (%1). "
                                 "Continue?")
                        .arg(description),
                    QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

bool modelNotChanged(QWidget* parent)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    TfrmMain::tr("The model is not changed"), QMessageBox::Ok, parent);
    box.exec();
    return false;
}

}  // namespace

bool TfrmMain::changeModemModel(TModemModel model)
{
    Configuration& config = configuration();
    const ModelChangePlan plan = planModelChange(config, model);
    if (plan.sameModel()) return true;
    const QString description = plan.description();
    if (!description.isEmpty() && !confirmPartialReset(this, description))
        return modelNotChanged(this);
    if (plan.refused()) {
        // The pins that something still refers to, each with the places that hold it.
        if (!plan.pinRefusals.isEmpty())
            showError(this, plan.pinRefusals.join(QStringLiteral("\r\n\r\n")));
        return modelNotChanged(this);
    }
    // The change may remove the channel or pin node in view; the system settings node,
    // which holds the model, stays and is shown afterwards.
    if (config.fSystemSettings && selectedNode() != config.fSystemSettings)
        selectNode(config.fSystemSettings);
    bool changed = false;
    changeTreeStructure(config.root(), [&] { changed = applyModelChange(config, model); });
    if (!changed) return modelNotChanged(this);
    configurationChanged(nullptr);
    return true;
}

}  // namespace telmara
