/*
 * Throws the UserError that ends a load once ReadBudget's inline counters pass a limit, with a
 * translated message that names that limit. Both functions are [[noreturn]], so the counters need
 * no code after the call.
 */
#include "ReadBudget.h"

#include <QCoreApplication>

#include "model/ModelError.h"

namespace telmara {

void ReadBudget::refuseElements()
{
    throw UserError(QCoreApplication::translate("telmara::ReadBudget",
                                                "The settings file holds more than %1 elements, "
                                                "far more than any modem configuration has.")
                        .arg(kMaxElements));
}

void ReadBudget::refuseFields()
{
    throw UserError(QCoreApplication::translate("telmara::ReadBudget",
                                                "The settings file holds more than %1 fields, "
                                                "far more than any modem configuration has.")
                        .arg(kMaxFieldReads));
}

}  // namespace telmara
