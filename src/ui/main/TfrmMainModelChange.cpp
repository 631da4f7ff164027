// The model change of the configuration, shared by the system settings panel and the
// question asked when the connected modem is another model.

#include "TfrmMain.h"

namespace telmara {

bool TfrmMain::changeModemModel(TModemModel model)
{
    (void)model;
    return false;
}

}  // namespace telmara
