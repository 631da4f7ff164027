#pragma once
// The x-obex/folder-listing document the module sends for its file folder.

#include <QByteArray>
#include <QList>

#include "FileStore.h"

namespace telmara {

QByteArray folderListingXml(const QList<StoredFile>& files);

}  // namespace telmara
