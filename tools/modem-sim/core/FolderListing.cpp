/*
 * Builds the folder-listing XML from the store's file list: a DOCTYPE, one folder-listing element
 * of version 1.0, and an empty file element per entry with its name, byte size and modification
 * time.
 */
#include "FolderListing.h"

#include <QXmlStreamWriter>

namespace telmara {

namespace {

const QString kDoctype =
    QStringLiteral("<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">");

}  // namespace

QByteArray folderListingXml(const QList<StoredFile>& files)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeDTD(kDoctype);
    writer.writeStartElement(QStringLiteral("folder-listing"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    for (const StoredFile& file : files) {
        writer.writeEmptyElement(QStringLiteral("file"));
        writer.writeAttribute(QStringLiteral("name"), file.name);
        writer.writeAttribute(QStringLiteral("size"), QString::number(file.size));
        writer.writeAttribute(QStringLiteral("modified"),
                              file.modified.toString(QStringLiteral("yyyyMMddThhmmss")));
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

}  // namespace telmara
