#pragma once
// The firmware descriptor (a Java application descriptor) on the download host: where the
// one for a modem lies, and the firmware version it announces.

#include <QByteArrayView>
#include <QString>

#include <optional>

#include "model/Enums.h"

namespace telmara {

// "j/<model stem>/v<major>.jad", the major version being the text before the first "." of
// `currentVersion`. Nothing when the version has no "." (an unidentified version such as
// "Error"); UserError "Unsupported model" for a model without published firmware.
std::optional<QString> firmwareDescriptorPath(TModemModel model, const QString& currentVersion);

// The trimmed value of the first "MIDlet-Version" line (name before the first ":", any
// case); empty when there is none. The whole download is read, so an HTTP head before the
// descriptor or an error page simply yields nothing.
QString midletVersion(QByteArrayView download);

}  // namespace telmara
