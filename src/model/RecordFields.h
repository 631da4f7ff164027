#pragma once
// Every record kind as a table of named fields, each read and written as text: the
// configuration diff lists records through it, the tag CSV reads and writes tags with it.

#include <QList>
#include <QString>
#include <vector>

namespace telmara {

struct Record;
struct TValueRec;
struct TCommandRec;

struct RecordField {
    QString name;
    QString value;
    bool operator==(const RecordField&) const = default;
};

// One named field of record kind R. `set` returns false, changing nothing, when the text is
// no value the field can hold (not a number, out of the field's range).
template <class R>
struct FieldAccess {
    const char* name;
    QString (*get)(const R&);
    bool (*set)(R&, const QString&);
};

// The fields of a Modbus value and a Modbus command, in the order their editor shows them.
// A command's written values are one field, one value per line.
const std::vector<FieldAccess<TValueRec>>& valueRecordFields();
const std::vector<FieldAccess<TCommandRec>>& commandRecordFields();

// Every field of `record` in a fixed order, actions and other lists numbered from 1
// ("Actions[2].AlarmText"); empty for a kind without fields.
QList<RecordField> recordFields(const Record& record);

}  // namespace telmara
