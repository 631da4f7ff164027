/*
 * Gives each modem model its display name, looked up by ordinal, and derives the manual's file
 * name from that name.
 */
#include "ModelNames.h"

namespace telmara {

QString modelName(TModemModel model)
{
    static const char* const names[kModemModelCount] = {
        "Ошибка", "KA50-ZEL", "PX1-ZEL", "ZEL-HRB", "GH-R-ZEL", "PX2-ZEL",
    };
    const int i = ord(model);
    // Ordinals past the table get the first entry instead.
    return i < kModemModelCount ? QString::fromUtf8(names[i]) : QString::fromUtf8(names[0]);
}

QString modelManualFileName(TModemModel model)
{
    return modelName(model).toLower() + QStringLiteral(".pdf");
}

}  // namespace telmara
