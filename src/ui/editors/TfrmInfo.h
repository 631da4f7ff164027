#pragma once
// A panel that only explains the selected branch of the tree; it edits nothing.

#include "EditorPanel.h"

class QLabel;

namespace telmara {

class TfrmInfo : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmInfo(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode*) override {}
    void setInfoText(const QString& text);
    QString infoText() const;

private:
    QLabel* lblInfo;  // owned by the panel
};

}  // namespace telmara
