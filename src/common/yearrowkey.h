#pragma once

#include "platform/sql/rowstatement.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantHash>
#include <QtGlobal>

#include <functional>
#include <initializer_list>
#include <vector>

namespace data {
class MemTable;
}
namespace sql {
class Query;
}

namespace common {

// A field of a year table's row key. Its column gives the condition's term
// ("Kpol = :paKpol" for KPOL) and the parameter it is bound as; its caption
// names it in messages ("КПОЛ 350021").
struct KeyField {
    enum class Kind {
        Code,   // an integer; a blank reads 0
        Number, // a certificate number, right-trimmed, bound in the tables' letter forms
        // A certificate number, trimmed, bound as typed and compared with the
        // stored one trimmed; a message names it only when there is one.
        TrimmedNumber,
    };
    QString name;
    QString caption;
    Kind kind = Kind::Code;
};
using KeyFields = std::vector<KeyField>;

// The codes of a key by their columns (KPOL, UTRV, KPK, KFK, KEKVB, KEKV, SK,
// NR), in the order given, then the certificate number NOM when `number` is
// given.
KeyFields keyFields(std::initializer_list<QStringView> codes);
KeyFields keyFields(std::initializer_list<QStringView> codes, KeyField::Kind number);

// The condition that finds the rows of a key of `fields`, bound by
// YearRowKey::bind: "Kpol = :paKpol and Kpk = :paKpk and ...".
QString keyCondition(const KeyFields &fields);
// The same for the stored row of a record number too: "rowid = :RecNo and "
// then keyCondition, bound by YearRowKey::bindStored.
QString storedRowCondition(const KeyFields &fields);

// The key of a year table's row: the values of its key fields, one row of a
// table per key. Its condition, binding and text all follow the fields, as a
// record gives a WHERE clause:
//
//     const common::YearRowKey key(fields, table, table.currentRow());
//     query.setSql(u"DELETE FROM \"Zvdb_26.dbf\" WHERE "_s + common::keyCondition(fields));
//     key.bind(query);
//     ...throw qz::Error(u"немає запису "_s + key.text());
class YearRowKey {
public:
    // A key of no fields: a row not stored yet.
    YearRowKey() = default;
    // The key whose fields hold what `valueOf` gives for each, read as its
    // kind asks (a code as an integer, a number trimmed).
    YearRowKey(KeyFields fields, const std::function<QVariant(const KeyField &)> &valueOf);
    // The key of the table's row (a blank code reads 0).
    YearRowKey(KeyFields fields, const data::MemTable &table, int row);
    // The key of `values` by field name; a field not given reads blank.
    YearRowKey(KeyFields fields, const QVariantHash &values);

    const KeyFields &fields() const { return m_fields; }
    // The value of the field `name`: a code as qint64, a number as QString;
    // invalid for a field the key does not have.
    QVariant value(QStringView name) const;
    qint64 code(QStringView name) const { return value(name).toLongLong(); }

    // Binds the key as keyCondition names it; bindStored the record number
    // as :RecNo too.
    void bind(sql::Query &query) const;
    void bindStored(sql::Query &query, qint64 recordNumber) const;

    // The rows holding the key (keyCondition, bound by bind), and the stored
    // row of `recordNumber` while it holds the key (storedRowCondition, bound
    // by bindStored), for sql::updateRows and the row removals.
    sql::Condition condition() const;
    sql::Condition storedCondition(qint64 recordNumber) const;

    // "КПОЛ 350021, ГУТРВ 26, КПК 3501010, КФК 0, КЕКВ 2210, вид 10", for messages.
    QString text() const;

    // Equal values of the same fields.
    bool operator==(const YearRowKey &other) const;

private:
    KeyFields m_fields;
    std::vector<QVariant> m_values;
};

} // namespace common
