/*
 * Gives the tests a private temporary folder to write MIB files into, the path of the modules
 * shipped with the sources, and two module texts. A MibFolder lives for one test: write places
 * files under its directory and returns their paths, which tests hand to the reader or parser, and
 * the directory goes when the MibFolder is destroyed. kTestModule imports only standard modules
 * and covers scalars, tables, IMPLIED and AUGMENTS. kVendorModule imports two modules that exist
 * nowhere, so tests can see what is lost and what is kept.
 */
#pragma once
// Small MIB modules written into the test's private temporary folder.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace telmara::testing {

// Folder of the modules that ship with the sources. Tests list it as an import folder so standard
// modules such as SNMPv2-SMI resolve, and a read with the all-modules flag set loads every module
// in it.
inline QString shippedMibFolder()
{
    // TELMARA_SOURCE_DIR has to expand to a string literal, since it is joined to the suffix by
    // literal concatenation at compile time.
    return QStringLiteral(TELMARA_SOURCE_DIR "/data/Mib");
}

// Owns one temporary directory for its whole life. It cannot be copied, as QTemporaryDir cannot,
// so a test keeps one MibFolder and passes paths out of it.
class MibFolder {
public:
    // Also used to build paths that are never written, such as an absent module file or a missing
    // program, and paths of sub-folders given as import folders.
    QString path() const { return dir_.path(); }
    // Writes `text` as the file `name` (sub-folders made as needed) and returns its path.
    QString write(const QString& name, const QByteArray& text) const
    {
        // The name is taken relative to the directory, so "base/BASE-MIB.txt" lands in a base
        // sub-folder.
        const QString file = QDir(dir_.path()).filePath(name);
        // Creates any missing parent folders. For a plain name the parent is the directory itself,
        // which already exists.
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        // Opening a QFile WriteOnly truncates it, so writing the same name twice keeps only the
        // last text.
        if (out.open(QIODevice::WriteOnly)) out.write(text);
        // Returns the full path, which tests pass on as a module to read or, once made executable,
        // as a program to run.
        return file;
    }

private:
    // QTemporaryDir makes a unique directory when constructed and by default removes it with all
    // its contents when destroyed, so one test's files never reach another.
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

// A vendor's meter module: two of its imports are nowhere (a type and the node its product
// objects hang from), its objects are defined out of sub-id order, and its tables have two
// integer indexes, a string index, an address with an IMPLIED string, and a fixed-size string.
inline const QByteArray kVendorModule = R"(ACME-METER-MIB DEFINITIONS ::= BEGIN
IMPORTS
    MODULE-IDENTITY, OBJECT-TYPE, Integer32, Gauge32, IpAddress, enterprises
        FROM SNMPv2-SMI
    DisplayString, MacAddress FROM SNMPv2-TC
    AcmeVoltage FROM ACME-TC
    acmeProducts FROM ACME-SMI;

acmeMeter MODULE-IDENTITY
    LAST-UPDATED "202601010000Z"
    ORGANIZATION "Acme"
    CONTACT-INFO "support@acme.invalid"
    DESCRIPTION  "Energy meters."
    ::= { enterprises 61234 }

meterObjects OBJECT IDENTIFIER ::= { acmeMeter 1 }

meterSerial OBJECT-TYPE
    SYNTAX DisplayString MAX-ACCESS read-only STATUS current
    DESCRIPTION "Serial number." ::= { meterObjects 10 }
meterName OBJECT-TYPE
    SYNTAX DisplayString MAX-ACCESS read-write STATUS current
    DESCRIPTION "Name." ::= { meterObjects 2 }
meterSupply OBJECT-TYPE
    SYNTAX AcmeVoltage MAX-ACCESS read-only STATUS current
    DESCRIPTION "Supply voltage, of a type from a module that is missing." ::= { meterObjects 3 }
meterModel OBJECT-TYPE
    SYNTAX DisplayString MAX-ACCESS read-only STATUS current
    DESCRIPTION "Hangs from a node of a missing module." ::= { acmeProducts 7 }

meterChannelTable OBJECT-TYPE
    SYNTAX SEQUENCE OF MeterChannelEntry MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "Channels per meter." ::= { meterObjects 20 }
meterChannelEntry OBJECT-TYPE
    SYNTAX MeterChannelEntry MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "A channel." INDEX { meterId, meterChannel } ::= { meterChannelTable 1 }
MeterChannelEntry ::= SEQUENCE { meterId Integer32, meterChannel Integer32, meterPower Gauge32 }
meterId OBJECT-TYPE
    SYNTAX Integer32 (1..64) MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "Meter." ::= { meterChannelEntry 1 }
meterChannel OBJECT-TYPE
    SYNTAX Integer32 (1..16) MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "Channel." ::= { meterChannelEntry 2 }
meterPower OBJECT-TYPE
    SYNTAX Gauge32 UNITS "W" MAX-ACCESS read-only STATUS current
    DESCRIPTION "Power." ::= { meterChannelEntry 3 }

meterPortTable OBJECT-TYPE
    SYNTAX SEQUENCE OF MeterPortEntry MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "Ports by name." ::= { meterObjects 21 }
meterPortEntry OBJECT-TYPE
    SYNTAX MeterPortEntry MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "A port." INDEX { meterPortName } ::= { meterPortTable 1 }
MeterPortEntry ::= SEQUENCE { meterPortName DisplayString, meterPortBaud Integer32 }
meterPortName OBJECT-TYPE
    SYNTAX DisplayString (SIZE (1..16)) MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "Port name." ::= { meterPortEntry 1 }
meterPortBaud OBJECT-TYPE
    SYNTAX Integer32 MAX-ACCESS read-write STATUS current
    DESCRIPTION "Speed." ::= { meterPortEntry 2 }

meterPeerTable OBJECT-TYPE
    SYNTAX SEQUENCE OF MeterPeerEntry MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "Peers." ::= { meterObjects 22 }
meterPeerEntry OBJECT-TYPE
    SYNTAX MeterPeerEntry MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "A peer." INDEX { meterPeerAddress, IMPLIED meterPeerTag }
    ::= { meterPeerTable 1 }
MeterPeerEntry ::= SEQUENCE { meterPeerAddress IpAddress, meterPeerTag DisplayString,
                              meterPeerState Integer32 }
meterPeerAddress OBJECT-TYPE
    SYNTAX IpAddress MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "Address." ::= { meterPeerEntry 1 }
meterPeerTag OBJECT-TYPE
    SYNTAX DisplayString (SIZE (1..8)) MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "Tag." ::= { meterPeerEntry 2 }
meterPeerState OBJECT-TYPE
    SYNTAX Integer32 MAX-ACCESS read-only STATUS current
    DESCRIPTION "State." ::= { meterPeerEntry 3 }

meterNeighbourTable OBJECT-TYPE
    SYNTAX SEQUENCE OF MeterNeighbourEntry MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "Neighbours by hardware address." ::= { meterObjects 23 }
meterNeighbourEntry OBJECT-TYPE
    SYNTAX MeterNeighbourEntry MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "A neighbour." INDEX { meterNeighbourMac } ::= { meterNeighbourTable 1 }
MeterNeighbourEntry ::= SEQUENCE { meterNeighbourMac MacAddress, meterNeighbourSeen Integer32 }
meterNeighbourMac OBJECT-TYPE
    SYNTAX MacAddress MAX-ACCESS not-accessible STATUS current
    DESCRIPTION "Hardware address." ::= { meterNeighbourEntry 1 }
meterNeighbourSeen OBJECT-TYPE
    SYNTAX Integer32 MAX-ACCESS read-only STATUS current
    DESCRIPTION "Seconds since seen." ::= { meterNeighbourEntry 2 }
END
)";

}  // namespace telmara::testing
