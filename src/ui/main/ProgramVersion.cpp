/*
 * Builds the dotted four-part version from the build's major, minor, patch and build-number
 * macros.
 */
#include "ProgramVersion.h"

#include "TelmaraBuildNumber.h"

namespace telmara {

QString programVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(TELMARA_VERSION_MAJOR)
        .arg(TELMARA_VERSION_MINOR)
        .arg(TELMARA_VERSION_PATCH)
        .arg(TELMARA_BUILD_NUMBER);
}

}  // namespace telmara
