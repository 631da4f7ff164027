/*
 * Non-widget rules for the SNMP value and command editors. For values, a record becomes an
 * SnmpValueInput with every optional filled. snmpEditedInput then empties the optionals the user
 * left as shown, and storeSnmpValueInput writes back only what remains, so codes or numbers a
 * control cannot show survive an edit. For commands, the three parallel lists (OIDs, data types,
 * values) are resized together and edited cell by cell, with each store reporting whether anything
 * changed.
 */
#include "SnmpEditRules.h"

#include <QCoreApplication>
#include <algorithm>

#include "ValueTypes.h"

namespace telmara {

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("SnmpEditRules", source);
}

// Equality with what the control showed means the user did not touch it, and an empty optional
// tells the store to keep the record's value.
template <typename T>
void keepIfShown(std::optional<T>& now, const std::optional<T>& shown)
{
    if (now == shown) now.reset();
}

}  // namespace

// The position is the stored Reading code, 0 to 13.
QStringList snmpReadingTexts()
{
    return {text("On demand"),
            text("Read constantly"),
            text("Once at the beginning of reading"),
            text("No often than once in every 5 seconds"),
            text("No often than once in every 10 seconds"),
            text("No often than once in every 15 seconds"),
            text("No often than once in every 30 seconds"),
            text("No often than once in every 1 min"),
            text("No often than once in every 5 minutes"),
            text("No often than once in every 10 minutes"),
            text("No often than once in every 15 minutes"),
            text("No often than once in every 30 minutes"),
            text("No often than once in every 60 minutes"),
            text("Do not read out, but accept from the traps")};
}

// The Modbus choices are copied so that String can be appended. The String texts use the
// "ModbusTagEditor" context, so they translate with the same catalogue as the other choices.
std::vector<ValueTypeChoice> snmpValueTypeChoices()
{
    const auto numeric = modbusValueTypeChoices();
    std::vector<ValueTypeChoice> choices(numeric.begin(), numeric.end());
    choices.push_back(
        {valuetype::String, QT_TRANSLATE_NOOP("ModbusTagEditor", "String"),
         QT_TRANSLATE_NOOP("ModbusTagEditor", "Text\nthe value as the device sends it")});
    return choices;
}

// Linear search over the buttons; any code without one shows as Double.
std::uint8_t snmpShownValueType(std::uint8_t stored)
{
    for (const ValueTypeChoice& c : snmpValueTypeChoices())
        if (c.code == stored) return stored;
    return valuetype::Double;
}

bool snmpTypeShowsNumberControls(std::uint8_t type)
{
    return type != valuetype::String;
}

std::uint8_t snmpTypeAfterUseBit(bool useBitNow, std::uint8_t chosenType)
{
    return useBitNow ? valuetype::Boolean : chosenType;
}

// Every optional is filled here, so the result can serve as the `shown` baseline for
// snmpEditedInput.
SnmpValueInput snmpValueInput(const TSNMPValue& v)
{
    SnmpValueInput in;
    readValueProcessing(v, in);
    in.oid = v.Oid;
    in.reading = v.Reading;
    in.valueType = v.ValueType;
    return in;
}

// Only reading and valueType are cleared here; the remaining processing fields go to
// keepUntouchedNumbers with the same baseline.
SnmpValueInput snmpEditedInput(const SnmpValueInput& now, const SnmpValueInput& shown)
{
    SnmpValueInput in = now;
    keepIfShown(in.reading, shown.reading);
    keepIfShown(in.valueType, shown.valueType);
    keepUntouchedNumbers(in, shown);
    return in;
}

void storeSnmpValueInput(TSNMPValue& v, const SnmpValueInput& in)
{
    // The OID is always written, while reading and type are written only when present.
    v.Oid = in.oid;
    if (in.reading) v.Reading = *in.reading;
    if (in.valueType) v.ValueType = *in.valueType;
    storeValueProcessing(v, in);
}

QStringList snmpDataTypeNames()
{
    return {QStringLiteral("OctetString"), QStringLiteral("Integer"),   QStringLiteral("OID"),
            QStringLiteral("Gauge32"),     QStringLiteral("Counter32"), QStringLiteral("IpAddress"),
            QStringLiteral("TimeTicks"),   QStringLiteral("Counter64"), QStringLiteral("UInt32")};
}

SnmpCommandLayout snmpCommandLayout(TProtocol channelProtocol)
{
    // Only an agent channel gets the trap layout; every other protocol gets the set-request
    // layout.
    if (channelProtocol == TProtocol::protocolSNMPAgent)
        return {true, text("Binded tags"), text("Number of tags"),
                text("The list of modem tags that will be transmitted with the trap. You must "
                     "specify full tag names of the form \"Device name.tag name\"")};
    return {false, text("OID"), text("Number of values"),
            text("A list of values to be written with the command. You can specify either the "
                 "direct value or the variable name [in square brackets].")};
}

int snmpCommandRowCount(const TSnmpCommand& c)
{
    // The lists may differ in length. With 3 OIDs, 2 types and 5 values, the grid shows 5 rows.
    return static_cast<int>(std::max({static_cast<std::size_t>(c.Oids.size()), c.DataTypes.size(),
                                      static_cast<std::size_t>(c.Values.size())}));
}

bool resizeSnmpCommandEntries(TSnmpCommand& c, int count)
{
    // The count is clamped to 0..120, so 200 becomes 120 and -1 becomes 0, which also keeps it
    // within ValsCount's uint8 range.
    count = std::clamp(count, 0, kMaxSnmpCommandEntries);
    const auto n = static_cast<std::size_t>(count);
    // Nothing changes only when ValsCount and all three list lengths already equal the count.
    if (c.ValsCount == count && static_cast<std::size_t>(c.Oids.size()) == n &&
        c.DataTypes.size() == n && static_cast<std::size_t>(c.Values.size()) == n)
        return false;
    while (c.Oids.size() > count) c.Oids.removeLast();
    while (c.Oids.size() < count) c.Oids.append(QString());
    // New data types are 0, while new OIDs are empty and new values are "0".
    c.DataTypes.resize(n, 0);
    while (c.Values.size() > count) c.Values.removeLast();
    while (c.Values.size() < count) c.Values.append(QStringLiteral("0"));
    c.ValsCount = static_cast<std::uint8_t>(count);
    return true;
}

bool storeSnmpCommandCell(TSnmpCommand& c, int row, SnmpCommandField field, const QString& text)
{
    // DataType maps to no list here and returns false; data types go through
    // storeSnmpCommandDataType.
    QStringList* list = field == SnmpCommandField::Oid     ? &c.Oids
                        : field == SnmpCommandField::Value ? &c.Values
                                                           : nullptr;
    if (!list || row < 0 || row >= list->size() || (*list)[row] == text) return false;
    (*list)[row] = text;
    return true;
}

bool storeSnmpCommandDataType(TSnmpCommand& c, int row, std::uint8_t type)
{
    if (row < 0 || static_cast<std::size_t>(row) >= c.DataTypes.size()) return false;
    auto& stored = c.DataTypes[static_cast<std::size_t>(row)];
    // An equal value returns false, so the caller can skip marking the document changed.
    if (stored == type) return false;
    stored = type;
    return true;
}

}  // namespace telmara
