#pragma once
// The program's own file dialogs (not the platform's) open with their file list readable:
// Qt's defaults leave the Size, Type and Date columns cut to a few characters.

class QFileDialog;

namespace telmara {

// Shows the files as a table whose Size, Type and Date columns are as wide as their
// contents, the name taking the rest, in a dialog large enough for all of them. Call once
// the dialog's options are set, before it is shown.
void showColumnsWhole(QFileDialog& dialog);

}  // namespace telmara
