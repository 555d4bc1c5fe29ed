#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace data {
class MemTable;
}
namespace sql {
class Query;
}

namespace documents {

// The first item of a register's certificate box: the rows of every
// certificate, those without a number too.
inline const QString kAllCertificates = QStringLiteral("ВСІ довідки");

// The items of a certificate box: kAllCertificates, then the first column of
// each row `numbers` gives (a statement of the distinct numbers in order).
// Throws what the statement throws.
QStringList certificateBoxItems(sql::Query &numbers);

// Lets the user mark the certificates of a list (OP 4): true when the list
// was confirmed. The registers give dictionaries::PickNDovW.
using CertificateMarker = std::function<bool(data::MemTable &list)>;

// A row condition of an exchange (documents::WorkFileExport): its text and
// the binding of its parameters.
struct CertificateFilter {
    QString condition;
    std::function<void(sql::Query &)> bind;
};

// What makes a row one of a marked certificate: its number and its date, or
// its number alone (two certificates of one number and different dates
// select the same rows).
enum class CertificateKey { NumberAndDate, Number };

// The live rows (KVK not 0, common::liveRows) of the certificates marked
// (OP 4) in a certificate list (OP, NOM, DAT): by
// CertificateKey::NumberAndDate those whose NOM and DAT are a marked entry's
// as the list holds them, by CertificateKey::Number those whose NOM is a
// marked entry's (exactly: "1" never takes "12"). Every value is a bound
// parameter, so that a number is never part of the statement's text and any
// count of certificates fits. Each marked entry is given back its stored
// mark (0). An empty condition when nothing is marked.
//
//     const CertificateFilter marked = markedCertificates(dm.dxMemNDov, CertificateKey::Number);
//     // "(QZ_IN_LIST(Nom, :Noms)) and (KVK <> 0)", :Noms the list of "7" and "12" (sql::textList)
CertificateFilter markedCertificates(data::MemTable &list, CertificateKey key);

// The choice of the certificates to write out or take in: `list` (its
// certificates, with OP 0) loaded into `into` and closed, `mark` on it, the
// filter of the marked ones. Empty when the list is empty or was not
// confirmed (nothing is said), or when nothing was marked ("Відсутні
// відмічені довідки для запису на магнітний носій !" told through
// ui::messages()). Throws what the list's query throws.
CertificateFilter chooseMarkedCertificates(sql::Query &list, data::MemTable &into, const CertificateMarker &mark,
                                           CertificateKey key);

} // namespace documents
