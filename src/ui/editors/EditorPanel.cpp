#include "EditorPanel.h"

#include "EditorHost.h"

namespace telmara {

EditorPanel::EditorPanel(EditorHost& host, QWidget* parent) : QWidget(parent), host_(host) {}

bool EditorPanel::storingBlocked() const
{
    return selfUpdate_ || host_.isLoading() || host_.isAbGroupUpdating();
}

}  // namespace telmara
