#pragma once
// Names of the modem models as shown to the user and used for the manuals' file names.

#include <QString>

#include "Enums.h"

namespace telmara {

QString modelName(TModemModel model);
// The model's help document: its name in lower case with ".pdf".
QString modelManualFileName(TModemModel model);

}  // namespace telmara
