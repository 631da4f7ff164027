/*
 * Refuses each stored version this program cannot read with its own UserError: 0, 1 and anything
 * above kNewestSettingsVersion. Every other version returns normally.
 */
#include "SettingsVersion.h"

#include "model/ModelError.h"

namespace telmara {

void checkSettingsVersion(std::uint16_t version)
{
    if (version == 1) throw UserError(QStringLiteral("Unsupported version of configuration"));
    if (version == 0) throw UserError(QStringLiteral("Invalid file format"));
    if (version > kNewestSettingsVersion) {
        throw UserError(
            QStringLiteral("Configuration can not be opened, because it was "
                           "created in a newer version of configurator"));
    }
}

}  // namespace telmara
