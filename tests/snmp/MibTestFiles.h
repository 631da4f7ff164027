#pragma once
// Small MIB modules written into the test's private temporary folder.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace telmara::testing {

inline QString shippedMibFolder()
{
    return QStringLiteral(TELMARA_SOURCE_DIR "/data/Mib");
}

class MibFolder {
public:
    QString path() const { return dir_.path(); }
    // Writes `text` as the file `name` (sub-folders made as needed) and returns its path.
    QString write(const QString& name, const QByteArray& text) const
    {
        const QString file = QDir(dir_.path()).filePath(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        if (out.open(QIODevice::WriteOnly)) out.write(text);
        return file;
    }

private:
    QTemporaryDir dir_;
};

// A module with a scalar, a table with a two-part index (the second IMPLIED), a row that
// augments it, a notification and a group.
inline const QByteArray kTestModule = R"(TEST-MIB DEFINITIONS ::= BEGIN
IMPORTS
    MODULE-IDENTITY, OBJECT-TYPE, NOTIFICATION-TYPE, Counter32, Integer32, enterprises
        FROM SNMPv2-SMI
    DisplayString FROM SNMPv2-TC
    OBJECT-GROUP FROM SNMPv2-CONF;

testMib MODULE-IDENTITY
    LAST-UPDATED "202601010000Z"
    ORGANIZATION "Test"
    CONTACT-INFO "Test"
    DESCRIPTION  "A module for tests."
    ::= { enterprises 99999 }

testObjects OBJECT IDENTIFIER ::= { testMib 1 }

testName OBJECT-TYPE
    SYNTAX      DisplayString
    MAX-ACCESS  read-write
    STATUS      current
    DESCRIPTION
        "The name.
         Second line."
    ::= { testObjects 1 }

testTable OBJECT-TYPE
    SYNTAX      SEQUENCE OF TestEntry
    MAX-ACCESS  not-accessible
    STATUS      current
    DESCRIPTION "Rows."
    ::= { testObjects 2 }

testEntry OBJECT-TYPE
    SYNTAX      TestEntry
    MAX-ACCESS  not-accessible
    STATUS      current
    DESCRIPTION "A row."
    INDEX       { testIndex, IMPLIED testKey }
    ::= { testTable 1 }

TestEntry ::= SEQUENCE { testIndex Integer32, testKey DisplayString, testCount Counter32 }

testIndex OBJECT-TYPE
    SYNTAX      Integer32 (1..100)
    MAX-ACCESS  not-accessible
    STATUS      current
    DESCRIPTION "Index."
    ::= { testEntry 1 }

testKey OBJECT-TYPE
    SYNTAX      DisplayString
    MAX-ACCESS  not-accessible
    STATUS      current
    DESCRIPTION "Key."
    ::= { testEntry 2 }

testCount OBJECT-TYPE
    SYNTAX      Counter32
    MAX-ACCESS  read-only
    STATUS      current
    DESCRIPTION "Count."
    ::= { testEntry 3 }

testExtTable OBJECT-TYPE
    SYNTAX      SEQUENCE OF TestExtEntry
    MAX-ACCESS  not-accessible
    STATUS      current
    DESCRIPTION "More rows."
    ::= { testObjects 3 }

testExtEntry OBJECT-TYPE
    SYNTAX      TestExtEntry
    MAX-ACCESS  not-accessible
    STATUS      current
    DESCRIPTION "More of a row."
    AUGMENTS    { testEntry }
    ::= { testExtTable 1 }

TestExtEntry ::= SEQUENCE { testLimit Integer32 }

testLimit OBJECT-TYPE
    SYNTAX      Integer32
    MAX-ACCESS  read-create
    STATUS      current
    DESCRIPTION "Limit."
    ::= { testExtEntry 1 }

testEvent NOTIFICATION-TYPE
    OBJECTS { testCount }
    STATUS  current
    DESCRIPTION "An event."
    ::= { testMib 2 }

testGroup OBJECT-GROUP
    OBJECTS { testName, testCount, testLimit }
    STATUS  current
    DESCRIPTION "The objects."
    ::= { testMib 3 }
END
)";

}  // namespace telmara::testing
