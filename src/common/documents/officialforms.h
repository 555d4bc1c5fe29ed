#pragma once

// What the official print forms of the document subsystems share: the
// heading of one programme of one spending unit, the styles of their rows by
// code, the office and unit names their statements join from a fresh copy
// of the office dictionary, and the codes as those forms print them.

#include "common/codenames.h"
#include "platform/core/shareduse.h"
#include "platform/report/report.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace common {
class Tdm;
}

namespace documents {

// The heading of the official forms of one programme of one spending unit,
// under the title's element `above`: the unit's tax code and name over
// `unitCaption`, the setting NReg, the kind of budget, the departmental code
// with the main spending unit's name by `unitRule` over `kvkCaption`, the
// state programme over `stateCaption` and the local one over its own
// caption, the code and name (among `programmes`) of the programme printed
// on the row of the classifier, "(грн)" at the right. Read from the title's
// row of the form's work table.
struct OfficialHeading {
    QString above;
    double width; // mm
    QString unitCaption;
    QString stateCaption;
    QString kvkCaption = QStringLiteral("код та назва відомчої класифікації видатків та кредитування бюджету");
    common::MainUnitNameRule unitRule{.trimmed = false, .ownNameAsStored = true};
    common::ProgrammeDictionary programmes = common::ProgrammeDictionary::AllCodes;
};
void addOfficialHeading(report::Band &title, common::Tdm &dm, const OfficialHeading &heading);

// How a row of an official form prints its name ("dName") and its code
// ("dCode").
struct OfficialRowStyle {
    bool bold = false;
    bool italic = false;
    bool centred = false; // the name; otherwise left
    bool codeBold = false;
    bool codeItalic = false;
};
// Row codes that print with one style.
struct StyledCodes {
    std::vector<qint64> codes;
    OfficialRowStyle style;
};
// Styles the name and code cells of the detail band for each row by the
// table. A code the table does not name prints regular and left, so that no
// style passes on from the row before.
report::BeforePrint officialRowStyler(std::vector<StyledCodes> table);

// A dictionary of NDI copied into the program folder for the statements
// that join it: a failed copy leaves the one there is; `removeAfter`
// deletes the copy again when the holder goes, or puts back, byte for
// byte, the file the program folder held before. Programs printing at once
// each use the copy under a shared hold of NDI's dictionary: only the last
// of them to finish removes it, never one while another prints (nor one of
// a dictionary NDI holds read-only, whose other users cannot be seen).
class DictionaryCopy {
public:
    DictionaryCopy(common::Tdm &dm, QString name, bool removeAfter);
    ~DictionaryCopy();
    DictionaryCopy(const DictionaryCopy &) = delete;
    DictionaryCopy &operator=(const DictionaryCopy &) = delete;

private:
    common::Tdm &m_dm;
    QString m_name;
    bool m_removeAfter;
    qz::SharedFileUse m_use;
    std::optional<QByteArray> m_earlier;
};

// The copy of the office dictionary "Utrv.Dbf".
class OfficeDictionaryCopy : public DictionaryCopy {
public:
    OfficeDictionaryCopy(common::Tdm &dm, bool removeAfter);
};

// The office name of a statement's row: "utrv.dbf" by UTRV and VTRV.
QString officeNameColumn(const QString &alias, const QString &utrv, const QString &vtrv);
// The spending unit's name: "fpo.dbf" by KPOL of its office, as KPOL is
// unique only there.
QString unitNameColumn(const QString &alias, const QString &kpol, const QString &utrv);

// A code of a row as a number: null as 0.
qint64 codeOf(const report::Row &row, QStringView field);

// Whether a row of a consolidated work table totals the whole main spending
// unit: the forming gives those the office -2.
bool isMainUnitRow(const report::Row &row);
// The level of a row of a consolidated work table; blank on the main
// unit's rows.
QString consolidatedLevelText(const report::Row &row);
// The detail rows a consolidated form prints: under "ТКВМБ" none without a
// functional code, under "ПКВМБ" none whose programme code ends in five
// zeros.
report::BeforePrint consolidatedRowFilter(const QString &budgetVidB);
// The office of a row of a consolidated work table: the regional code, a
// blank and the district code padded to 2.
QString consolidatedOfficeCode(const report::Row &row);
// The programme column of the consolidated forms: "ТКВМБ" the functional
// code padded to 6; otherwise the programme code padded to 7, of which
// "ПКВМБ" prints digits 4 to 7 when the third is "0".
QString programmeCodeText(const QString &budgetVidB, qint64 kpk, qint64 kfk);
// The field a protocol's programme column prints: "KFK" under "ТКВМБ",
// otherwise "KPK".
QString programmeField(const QString &budgetVidB);
// The code of the row's `field` as the forms print it, its leading zeros
// kept: a functional code ("KFK") padded to 6, a programme code padded to
// 7 ("0610160"), under "ПКВМБ" as programmeCodeText writes it; a blank code
// as "0".
QString programmeCodeOf(const report::Row &row, QStringView field, const QString &budgetVidB);

} // namespace documents
