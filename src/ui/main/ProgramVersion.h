#pragma once
// The program's version as the window shows it.

#include <QString>

namespace telmara {

// "major.minor.release.build"; the build number comes from the build (see CMakeLists.txt).
QString programVersion();

}  // namespace telmara
