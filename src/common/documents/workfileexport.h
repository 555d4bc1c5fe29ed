#pragma once

#include "common/documents/workfile.h"
#include "common/yearrowkey.h"

#include <QString>

#include <functional>

namespace common {
class Tdm;
}
namespace dbf {
struct FieldList;
}
namespace sql {
class Query;
}

namespace documents {

// An export that writes its rows into a work file of the job folder and
// then copies that file where the user chooses: the work file is made from an
// empty template, filled by one INSERT … SELECT on dm.ADOConnection2, and
// removed when the export ends (documents::WorkFile).
//
// It is the writer for a file that takes a year table's rows as stored, in
// the fields of its template (the estimates, their changes, the period
// plans). Rows of a working table, each value by its own rule and a refused
// row named by its document, go through ExchangeWriter (exchangewriter.h).
//
//     const documents::WorkFileExport work{.templateFile = "Zzdb1.Dbf", .workFile = "fZvdb_123.dbf",
//                                          .columns = "BUDGET, SRK, ...", .source = "Zvdb_26.dbf",
//                                          .rowKey = common::estimateKeyFields(), .condition = "kvk<>0"};
//     const documents::WorkFile made = work.write(dm);          // throws qz::Error
//     const QString target = documentwindows::saveWorkFileAs(dm, work, parent, caption, u"Zvdb_123.dbf"_s);
struct WorkFileExport {
    QString templateFile; // the empty table copied over the work file
    QString workFile;
    QString columns;          // the select list, in the work file's field order
    QString source;           // the table the rows come from
    common::KeyFields rowKey; // the fields that name a row of `source` in a refusal
    QString condition;        // the where clause, its parameters bound by `bind`; empty: every row
    std::function<void(sql::Query &)> bind{};

    // Copies the template over the work file and inserts the rows; the work
    // file, removed when the returned value goes. Throws qz::Error (a missing
    // template, a value the work file cannot hold), the work file removed. A
    // value refused is named by the row of `source` it came from, never by
    // the work file: "Таблиця Zminv_26.dbf, запис КПОЛ 350021, ..., довідка
    // Д-1: поле NOM: значення «…» довше за 15 символів".
    [[nodiscard]] WorkFile write(common::Tdm &dm) const;

    // Copies the work file into `folder` under `name` (its own name when
    // empty), the folder made when missing; the path of the copy. Throws
    // qz::Error naming the folder or the copy when either cannot be made.
    QString copyInto(common::Tdm &dm, const QString &folder, const QString &name = QString()) const;
};

// The select list that fills a work file of `layout` by position: its field
// names in order, "BUDGET, SRK, ...".
QString selectList(const dbf::FieldList &layout);

// Copies the work file of the job folder to `target` once
// dm.ADOConnection2 has let go of it (common::ReconnectKeepQueries), replacing
// an existing file whole (qz::copyFileReplacing). Throws qz::Error naming the
// target when the copy fails; the target is then as it was.
void copyWorkFile(common::Tdm &dm, const QString &workFile, const QString &target);

// The KPOL the offered name of an exchange file carries: of the
// current row of dm.dxMemR_ZPBudg in the individual estimate mode (Vrosp
// "інд."), else dm.OwnKpol.
qint64 exportKpol(const common::Tdm &dm);

} // namespace documents
