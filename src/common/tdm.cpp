/*
 * Builds the data module that the windows share: the constructor ties each query to a connection,
 * gives the shared queries their SQL, lays out the fields of the working tables and makes the
 * temporary datasets visible to SQL under aliases. It opens no connection and runs no query, so
 * the owner opens the connections before anything is loaded. ReloadBudgetKpk then shows the usual
 * path of data: a parameter is set, the query is opened, its rows are copied to a memory table and
 * the query is closed. Work files of the listed steps take another path, since workPath and the
 * two program-folder connections both look for them in the run's job folder.
 */
#include "common/tdm.h"

#include "common/formbuttonicons.h"
#include "common/tablelayouts.h"
#include "common/worksteps.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/data/memfield.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/memload.h"
#include "platform/ui/messageservice.h"

#include <algorithm>
#include <utility>

namespace common {

namespace {

// The economic codes the estimate, change and plan windows offer: the full
// list's text with one of these conditions as its second line.
const QString kKekvSelect = QStringLiteral(R"(SELECT Kekv,Namek,Na,Prim from "KLstt.dbf")");

// The condition must bring its own "where", as nothing but a line break is put before it. In the
// conditions passed here "and" binds tighter than "or": qrSelKekvA drops round codes by
// mod(kekv,100) <> 0, and its last two terms let 2800 and 9000 back in. So 2210 passes, 2200 does
// not, and 2800 does.
QString kekvSubset(const char *condition)
{
    // The select text and the field lists of this namespace are built during static
    // initialisation, so a Tdm has to be made after that, not as a global object of another source
    // file.
    return kKekvSelect + QLatin1Char('\n') + QLatin1String(condition);
}

// The designs of the working tables, as the tables of their fields. Only
// types and decimals count in memory: a number without decimals is an
// integer, with decimals an amount (also the BCD and float fields: amounts
// never go through a double); the widths of numbers are not used.

// The grids of these tables show the running number "№ з/п" from a RecId
// field of the table's own, which leads the fields.
const dbf::FieldDef kRecId = {"RecId", 'N', 18, 0};

// Of the numbers here only S, TAXAMT and S1 to S4 have decimals and become amounts; the codes,
// such as MFO and KEKV, become integers and lose leading zeros. The table is set up without a
// RecId field.
const std::vector<dbf::FieldDef> kZpFields = {
    {"OP", 'N', 18, 0},      {"DA", 'D', 8, 0},         {"ND", 'C', 10, 0},       {"NPD", 'C', 2, 0},
    {"NLSA", 'C', 29, 0},    {"VZK", 'N', 18, 0},       {"S", 'N', 18, 4},        {"SK", 'N', 18, 0},
    {"SKD", 'N', 18, 0},     {"RRAX", 'C', 12, 0},      {"KVK", 'N', 18, 0},      {"KPK", 'N', 18, 0},
    {"KFK", 'N', 18, 0},     {"KPOL", 'N', 18, 0},      {"NREE", 'N', 18, 0},     {"NLSK", 'C', 29, 0},
    {"KOKPO", 'C', 35, 0},   {"POLUT", 'C', 140, 0},    {"NAZ", 'C', 140, 0},     {"NAZ1", 'C', 140, 0},
    {"NAZ2", 'C', 140, 0},   {"PRM1", 'C', 15, 0},      {"PRM2", 'C', 1, 0},      {"DATERZ", 'D', 8, 0},
    {"NAMER", 'C', 140, 0},  {"MFO", 'N', 18, 0},       {"MFOP", 'N', 18, 0},     {"KOKPOR", 'C', 35, 0},
    {"KEKV", 'N', 18, 0},    {"NAZB", 'C', 38, 0},      {"DateDoc", 'D', 8, 0},   {"Ndoc", 'C', 32, 0},
    {"Datedocu", 'D', 8, 0}, {"Ndocu", 'C', 32, 0},     {"UNAM_A", 'C', 140, 0},  {"UID_A", 'C', 35, 0},
    {"UNAM_B", 'C', 140, 0}, {"UID_B", 'C', 35, 0},     {"ADMZNE", 'C', 35, 0},   {"REFNB", 'C', 140, 0},
    {"TP", 'C', 35, 0},      {"CTGY", 'C', 140, 0},     {"CTGYDTLS", 'C', 29, 0}, {"CERTID", 'C', 35, 0},
    {"TAXAMT", 'N', 18, 4},  {"ADDTLINF", 'C', 140, 0}, {"KEKD", 'N', 18, 0},     {"KV", 'N', 18, 0},
    {"KOBL", 'N', 18, 0},    {"KRAJ", 'N', 18, 0},      {"KSEL", 'N', 18, 0},     {"NPRZ", 'N', 18, 0},
    {"NPRZ1", 'N', 18, 0},   {"NPRZ2", 'N', 18, 0},     {"NPRZ3", 'N', 18, 0},    {"KEKV1", 'N', 18, 0},
    {"KEKV2", 'N', 18, 0},   {"KEKV3", 'N', 18, 0},     {"S1", 'N', 18, 4},       {"S2", 'N', 18, 4},
    {"S3", 'N', 18, 4},      {"S4", 'N', 18, 4},        {"PRM", 'C', 1, 0},
};
// NOTE is a date in this list but text of 160 characters in kZuFields, so the two lists cannot
// stand in for each other although they share many names. S and SO are the only amounts.
const std::vector<dbf::FieldDef> kZfFields = {
    {"OP", 'N', 18, 0},      {"NP", 'N', 18, 0},      {"DATER", 'D', 8, 0},    {"RRAX", 'C', 30, 0},
    {"SK", 'N', 18, 0},      {"KVK", 'N', 18, 0},     {"KPOL", 'N', 18, 0},    {"DATEDOC", 'D', 8, 0},
    {"NDOC", 'C', 32, 0},    {"DatedocF", 'D', 8, 0}, {"NdocF", 'C', 32, 0},   {"NLSK", 'C', 30, 0},
    {"EDRPOUR", 'C', 20, 0}, {"POLUT", 'C', 38, 0},   {"EDRPOUK", 'C', 14, 0}, {"DATERZ", 'D', 8, 0},
    {"NPRZ", 'N', 18, 0},    {"NAMER", 'C', 38, 0},   {"MFOK", 'N', 18, 0},    {"S", 'N', 18, 4},
    {"SO", 'N', 18, 4},      {"KFK", 'N', 18, 0},     {"KPK", 'N', 18, 0},     {"KEKV", 'N', 18, 0},
    {"NAZB", 'C', 38, 0},    {"BUDGET", 'C', 10, 0},  {"Nree", 'N', 18, 0},    {"NOTE", 'D', 8, 0},
    {"FLAGS", 'C', 10, 0},   {"IBANK", 'C', 30, 0},
};
// NDOC comes before DATEDOC here and after it in kZfFields. Code that copies rows between the two
// tables has to go by field name, not by position.
const std::vector<dbf::FieldDef> kZuFields = {
    {"OP", 'N', 18, 0},      {"NP", 'N', 18, 0},      {"DATER", 'D', 8, 0},    {"RRAX", 'C', 30, 0},
    {"SK", 'N', 18, 0},      {"KVK", 'N', 18, 0},     {"KPOL", 'N', 18, 0},    {"NDOC", 'C', 32, 0},
    {"DATEDOC", 'D', 8, 0},  {"EDRPOUR", 'C', 20, 0}, {"POLUT", 'C', 38, 0},   {"EDRPOUK", 'C', 14, 0},
    {"DATETERM", 'D', 8, 0}, {"NAMER", 'C', 38, 0},   {"S", 'N', 18, 4},       {"SO", 'N', 18, 4},
    {"KFK", 'N', 18, 0},     {"KPK", 'N', 18, 0},     {"KEKV", 'N', 18, 0},    {"BUDGET", 'C', 10, 0},
    {"NOTE", 'C', 160, 0},   {"Nree", 'N', 18, 0},    {"DATEPOCH", 'D', 8, 0}, {"OZNTN", 'C', 30, 0},
};
// This table gets a leading RecId, so a field's index in the table is one more than its place in
// this list: Nlsa is first here and has index 1 there. RecNo has to stay the last field.
const std::vector<dbf::FieldDef> kDrFields = {
    {"Nlsa", 'C', 30, 0},
    {"Budget", 'C', 10, 0},
    {"Kvk", 'N', 18, 0},
    {"Kvkd", 'N', 18, 0},
    {"Dagl", 'D', 8, 0},
    {"Nrgl", 'N', 18, 0},
    {"Utrv", 'N', 18, 0},
    {"Vtrv", 'N', 18, 0},
    {"Dk", 'N', 18, 0},
    {"Kobl", 'N', 18, 0},
    {"Kraj", 'N', 18, 0},
    {"Ksel", 'N', 18, 0},
    {"Kter", 'N', 18, 0},
    {"Nob", 'C', 38, 0},
    {"Nra", 'C', 38, 0},
    {"Kokpo", 'C', 14, 0},
    {"Kpol", 'N', 18, 0},
    {"Polut", 'C', 38, 0},
    {"Nazb", 'C', 38, 0},
    {"Mfo", 'N', 18, 0},
    {"Nlsk", 'C', 30, 0},
    {"Kekv", 'N', 18, 0},
    {"Kekvd", 'N', 18, 0},
    {"Kfk", 'N', 18, 0},
    {"Kpk", 'N', 18, 0},
    {"Kfkd", 'N', 18, 0},
    {"S0", 'N', 18, 4},
    {"S1", 'N', 18, 4},
    {"S2", 'N', 18, 4},
    {"Naz", 'C', 200, 0},
    {"Fn", 'C', 25, 0},
    {"Pon", 'C', 30, 0},
    {"Fb", 'C', 25, 0},
    {"Pob", 'C', 30, 0},
    {"Riv", 'N', 18, 0},
    {"Sk", 'N', 18, 0},
    {"KOD", 'N', 18, 0},
    // The number of the row's record in Vdd.dbf, by which the row is found
    // there: the codes of two rows may be the same.
    {"RecNo", 'N', 18, 0},
};
// Six key fields come first, BUDGET as text and the others as integers, then fifteen amounts:
// SUTVG, SUTVSG, SUTVR and SUTV1 to SUTV12. The numbered amounts stand together in ascending
// order, an order the other lists with these fields keep too.
const std::vector<dbf::FieldDef> kRvdbFields = {
    {"BUDGET", 'C', 10, 0}, {"KVK", 'N', 18, 0},   {"KPK", 'N', 18, 0},    {"KFK", 'N', 18, 0},
    {"KEKV", 'N', 18, 0},   {"SK", 'N', 18, 0},    {"SUTVG", 'N', 18, 4},  {"SUTVSG", 'N', 18, 4},
    {"SUTVR", 'N', 18, 4},  {"SUTV1", 'N', 18, 4}, {"SUTV2", 'N', 18, 4},  {"SUTV3", 'N', 18, 4},
    {"SUTV4", 'N', 18, 4},  {"SUTV5", 'N', 18, 4}, {"SUTV6", 'N', 18, 4},  {"SUTV7", 'N', 18, 4},
    {"SUTV8", 'N', 18, 4},  {"SUTV9", 'N', 18, 4}, {"SUTV10", 'N', 18, 4}, {"SUTV11", 'N', 18, 4},
    {"SUTV12", 'N', 18, 4},
};
// The amounts S100 to S104 follow SUTVS, and S200 to S205 follow SUTVD. Dagl, the only date,
// closes the list after the numbered amounts.
const std::vector<dbf::FieldDef> kZvdbFields = {
    {"BUDGET", 'C', 10, 0}, {"SRK", 'N', 18, 0},    {"KVK", 'N', 18, 0},    {"KPOL", 'N', 18, 0},
    {"UTRV", 'N', 18, 0},   {"VTRV", 'N', 18, 0},   {"KPK", 'N', 18, 0},    {"KFK", 'N', 18, 0},
    {"KEKV", 'N', 18, 0},   {"SK", 'N', 18, 0},     {"SUTVG", 'N', 18, 4},  {"SUTVSG", 'N', 18, 4},
    {"SUTVS", 'N', 18, 4},  {"S100", 'N', 18, 4},   {"S101", 'N', 18, 4},   {"S102", 'N', 18, 4},
    {"S103", 'N', 18, 4},   {"S104", 'N', 18, 4},   {"SUTVD", 'N', 18, 4},  {"S200", 'N', 18, 4},
    {"S201", 'N', 18, 4},   {"S202", 'N', 18, 4},   {"S203", 'N', 18, 4},   {"S204", 'N', 18, 4},
    {"S205", 'N', 18, 4},   {"SUTVI", 'N', 18, 4},  {"SUTVR", 'N', 18, 4},  {"SUTV1", 'N', 18, 4},
    {"SUTV2", 'N', 18, 4},  {"SUTV3", 'N', 18, 4},  {"SUTV4", 'N', 18, 4},  {"SUTV5", 'N', 18, 4},
    {"SUTV6", 'N', 18, 4},  {"SUTV7", 'N', 18, 4},  {"SUTV8", 'N', 18, 4},  {"SUTV9", 'N', 18, 4},
    {"SUTV10", 'N', 18, 4}, {"SUTV11", 'N', 18, 4}, {"SUTV12", 'N', 18, 4}, {"Dagl", 'D', 8, 0},
};
// SUTVR stands before SUTVI here, but after it in kZvdbFields. Both are amounts, so a copy by
// position between the two tables would swap them without any type error.
const std::vector<dbf::FieldDef> kZminvFields = {
    {"BUDGET", 'C', 10, 0}, {"SRK", 'N', 18, 0},    {"NR", 'N', 18, 0},     {"NOM", 'C', 15, 0},
    {"DAT", 'D', 8, 0},     {"KVK", 'N', 18, 0},    {"KPOL", 'N', 18, 0},   {"UTRV", 'N', 18, 0},
    {"VTRV", 'N', 18, 0},   {"KPK", 'N', 18, 0},    {"KFK", 'N', 18, 0},    {"KEKV", 'N', 18, 0},
    {"SK", 'N', 18, 0},     {"SUTVG", 'N', 18, 4},  {"SUTVSG", 'N', 18, 4}, {"SUTVS", 'N', 18, 4},
    {"S100", 'N', 18, 4},   {"S101", 'N', 18, 4},   {"S102", 'N', 18, 4},   {"S103", 'N', 18, 4},
    {"S104", 'N', 18, 4},   {"SUTVD", 'N', 18, 4},  {"S200", 'N', 18, 4},   {"S201", 'N', 18, 4},
    {"S202", 'N', 18, 4},   {"S203", 'N', 18, 4},   {"S204", 'N', 18, 4},   {"S205", 'N', 18, 4},
    {"SUTVR", 'N', 18, 4},  {"SUTVI", 'N', 18, 4},  {"SUTV1", 'N', 18, 4},  {"SUTV2", 'N', 18, 4},
    {"SUTV3", 'N', 18, 4},  {"SUTV4", 'N', 18, 4},  {"SUTV5", 'N', 18, 4},  {"SUTV6", 'N', 18, 4},
    {"SUTV7", 'N', 18, 4},  {"SUTV8", 'N', 18, 4},  {"SUTV9", 'N', 18, 4},  {"SUTV10", 'N', 18, 4},
    {"SUTV11", 'N', 18, 4}, {"SUTV12", 'N', 18, 4},
};
// The first nine fields, BUDGET to SK, are the same and in the same order as in kDvdmvFields. A
// change to one of these shared fields belongs in both lists.
const std::vector<dbf::FieldDef> kDvdrvFields = {
    {"BUDGET", 'C', 10, 0}, {"DATVV", 'D', 8, 0},  {"NMIN", 'C', 15, 0},   {"DTSP", 'D', 8, 0},
    {"KVK", 'N', 18, 0},    {"KPK", 'N', 18, 0},   {"KFK", 'N', 18, 0},    {"KEKV", 'N', 18, 0},
    {"SK", 'N', 18, 0},     {"SUTVG", 'N', 18, 4}, {"SUTVSG", 'N', 18, 4},
};
// After the nine fields shared with kDvdrvFields come SUTVR and SUTV1 to SUTV12. SUTVG and SUTVSG
// are only in the other list, so a row here has no such totals to read.
const std::vector<dbf::FieldDef> kDvdmvFields = {
    {"BUDGET", 'C', 10, 0}, {"DATVV", 'D', 8, 0},   {"NMIN", 'C', 15, 0},  {"DTSP", 'D', 8, 0},
    {"KVK", 'N', 18, 0},    {"KPK", 'N', 18, 0},    {"KFK", 'N', 18, 0},   {"KEKV", 'N', 18, 0},
    {"SK", 'N', 18, 0},     {"SUTVR", 'N', 18, 4},  {"SUTV1", 'N', 18, 4}, {"SUTV2", 'N', 18, 4},
    {"SUTV3", 'N', 18, 4},  {"SUTV4", 'N', 18, 4},  {"SUTV5", 'N', 18, 4}, {"SUTV6", 'N', 18, 4},
    {"SUTV7", 'N', 18, 4},  {"SUTV8", 'N', 18, 4},  {"SUTV9", 'N', 18, 4}, {"SUTV10", 'N', 18, 4},
    {"SUTV11", 'N', 18, 4}, {"SUTV12", 'N', 18, 4},
};
// Kekvb and KEKV are two separate integer fields side by side, and a look-up by name has to pick
// the right one. Unlike kZvdbFields, this list has none of the S100 and S200 groups.
const std::vector<dbf::FieldDef> kPvdbFields = {
    {"BUDGET", 'C', 10, 0}, {"SRK", 'N', 18, 0},    {"KVK", 'N', 18, 0},   {"KPOL", 'N', 18, 0},
    {"UTRV", 'N', 18, 0},   {"VTRV", 'N', 18, 0},   {"KPK", 'N', 18, 0},   {"KFK", 'N', 18, 0},
    {"Kekvb", 'N', 18, 0},  {"KEKV", 'N', 18, 0},   {"SK", 'N', 18, 0},    {"SUTVG", 'N', 18, 4},
    {"SUTVSG", 'N', 18, 4}, {"SUTVR", 'N', 18, 4},  {"SUTV1", 'N', 18, 4}, {"SUTV2", 'N', 18, 4},
    {"SUTV3", 'N', 18, 4},  {"SUTV4", 'N', 18, 4},  {"SUTV5", 'N', 18, 4}, {"SUTV6", 'N', 18, 4},
    {"SUTV7", 'N', 18, 4},  {"SUTV8", 'N', 18, 4},  {"SUTV9", 'N', 18, 4}, {"SUTV10", 'N', 18, 4},
    {"SUTV11", 'N', 18, 4}, {"SUTV12", 'N', 18, 4},
};
// These are the fields of kPvdbFields in the same order, with NOM and Dat put in after SRK. From
// KVK on, every position is therefore two higher than in that list.
const std::vector<dbf::FieldDef> kZmPvFields = {
    {"BUDGET", 'C', 10, 0}, {"SRK", 'N', 18, 0},    {"NOM", 'C', 15, 0},    {"Dat", 'D', 8, 0},
    {"KVK", 'N', 18, 0},    {"KPOL", 'N', 18, 0},   {"UTRV", 'N', 18, 0},   {"VTRV", 'N', 18, 0},
    {"KPK", 'N', 18, 0},    {"KFK", 'N', 18, 0},    {"Kekvb", 'N', 18, 0},  {"KEKV", 'N', 18, 0},
    {"SK", 'N', 18, 0},     {"SUTVG", 'N', 18, 4},  {"SUTVSG", 'N', 18, 4}, {"SUTVR", 'N', 18, 4},
    {"SUTV1", 'N', 18, 4},  {"SUTV2", 'N', 18, 4},  {"SUTV3", 'N', 18, 4},  {"SUTV4", 'N', 18, 4},
    {"SUTV5", 'N', 18, 4},  {"SUTV6", 'N', 18, 4},  {"SUTV7", 'N', 18, 4},  {"SUTV8", 'N', 18, 4},
    {"SUTV9", 'N', 18, 4},  {"SUTV10", 'N', 18, 4}, {"SUTV11", 'N', 18, 4}, {"SUTV12", 'N', 18, 4},
};
// NOM is as wide as in the change tables it is read from.
const std::vector<dbf::FieldDef> kNDovFields = {
    {"Op", 'N', 18, 0},
    {"NR", 'N', 18, 0},
    {"NOM", 'C', 15, 0},
    {"DAT", 'D', 8, 0},
};
// The width of 254 is the largest a dBase character field can have, so a name read from such a
// field fits whole.
const std::vector<dbf::FieldDef> kDfFields = {
    {"Kr", 'N', 18, 0},
    {"Namep", 'C', 254, 0},
};

// Turns a design list into the fields of a memory table, keeping the order of the list. With
// withRecId the RecId field takes index 0 and moves the rest up by one: kRvdbFields has 21 entries
// and gives a table of 22 fields, with BUDGET at index 1.
void setDesignFields(data::MemTable &table, const std::vector<dbf::FieldDef> &design, bool withRecId)
{
    std::vector<data::MemField> fields;
    // RecId is added before the loop because it has to lead the fields; the design lists
    // themselves do not contain it.
    if (withRecId)
        fields.push_back(sql::memFieldOf(kRecId));
    for (const dbf::FieldDef &field : design)
        fields.push_back(sql::memFieldOf(field));
    // The table is given the whole list in one call, so it is never seen with only part of its
    // fields.
    table.setFields(std::move(fields));
}

} // namespace

// The member lists below follow the declaration order of the header.
#define NDI_QUERY(member) member(&ADOConnection1, QStringLiteral(#member))
// The member's own name becomes the object's name through the # operator, so renaming a member
// also changes the name its query or table carries. Both macros are undefined after the
// constructor.
#define MEM(member) member(QStringLiteral(#member))

// The queries keep the address of their connection, so the connections have to be declared before
// them in the class: members are built in declaration order, whatever the order written here. For
// the same reason a Tdm must stay at one address. qrSelFpo is written out in full because it reads
// from the program folder, through ADOConnection2, while the other qr queries here read from the
// NDI folder.
Tdm::Tdm(const ProgramFolders &programFolders)
    : folders(programFolders),
      IniFileName(qz::joinPath(programFolders.programDir, QString::fromLatin1(kSettingsFileName))),
      ADOConnection1(programFolders.ndiDir),
      ADOConnection2(programFolders.programDir),
      NDI_QUERY(qrSelUtrv),
      NDI_QUERY(qrSelBNK),
      NDI_QUERY(qrSelBudg),
      NDI_QUERY(qrSelKPK),
      NDI_QUERY(qrBudgets),
      NDI_QUERY(qrKpkAll),
      NDI_QUERY(qrKfk),
      NDI_QUERY(qrKpkMb),
      NDI_QUERY(qrTKpkMB),
      NDI_QUERY(qrKvkMbAll),
      NDI_QUERY(qrSelKFB),
      NDI_QUERY(qrKKDAll),
      NDI_QUERY(qrBudMF),
      NDI_QUERY(qrSelKFK),
      NDI_QUERY(qrSelKpkMb),
      NDI_QUERY(qrSelKEKV),
      NDI_QUERY(qrSelRSK),
      NDI_QUERY(qrSelTPklvkmb),
      NDI_QUERY(qrSelKVK_MB),
      NDI_QUERY(qrSelACC),
      NDI_QUERY(qrSelOtr),
      NDI_QUERY(qrSelVtrv),
      qrSelFpo(&ADOConnection2, QStringLiteral("qrSelFpo")),
      NDI_QUERY(qrSelAccD),
      NDI_QUERY(qrSelAccKr),
      NDI_QUERY(qrInACC),
      NDI_QUERY(qrInOTR),
      NDI_QUERY(qrUpOTR),
      NDI_QUERY(qrSelACC1),
      NDI_QUERY(qrSelKekvA),
      NDI_QUERY(qrSelKekvCr),
      NDI_QUERY(qrSelKekvCrP),
      NDI_QUERY(qrSelKekvSh),
      NDI_QUERY(qrSelKekvAPv),
      NDI_QUERY(qrSelKekvShPv),
      NDI_QUERY(qrSelKEKVpv),
      MEM(dxMemR_Utrv),
      MEM(dxMemR_ZPB),
      MEM(dxMemR_ZPBudg),
      MEM(dxMemR_ZPP),
      MEM(tbBudgets),
      MEM(tbKpkAll),
      MEM(tbKFK),
      MEM(tbKpkMb),
      MEM(tbTKpkMB),
      MEM(tbKvkMb),
      MEM(dxMemR_KFB),
      MEM(tbKKDAll),
      MEM(tbBudMF),
      MEM(dxMemR_ZPF),
      MEM(dxMemR_ZppMb),
      MEM(dxMemR_ZPK),
      MEM(dxMemR_SK),
      MEM(dxMemR_ACC),
      MEM(dxMemR_OTR),
      MEM(dxMemR_Vtrv),
      MEM(dxMemR_FPO),
      MEM(dxMemAccD),
      MEM(dxMemAccKr),
      MEM(dxMemKvkMB),
      MEM(dxMemR_DF),
      MEM(dxMemNDov),
      MEM(dxMemR_ZU),
      MEM(dxMemR_ZF),
      MEM(dxMemR_ZP),
      MEM(dxMemR_DR),
      MEM(dxMemR_OR),
      MEM(dxMemZvdb_gg),
      MEM(dxMemRvdb_gg),
      MEM(dxMemZminv_gg),
      MEM(dxMemDvdrv_gg),
      MEM(dxMemDvdmv_gg),
      MEM(dxMemPvdb_gg),
      MEM(dxMemZmPv_gg),
      datasetConnection(programFolders.programDir),
      qryTemp(&datasetConnection, QStringLiteral("qryTemp")),
      qryTemp1(&datasetConnection, QStringLiteral("qryTemp1")),
      ilFormButtons(formButtonIcons()),
      m_jobFolder(programFolders.programDir)
{
    // Each shared query has one entry, and qryTemp and qryTemp1 have none. In qrSelKPK the
    // division leaves the departmental part of a code: with paKpk = 21 it takes the codes 210000
    // to 219999, such as 210160, while 2110020 gives 211 and is left out. The tens tests of
    // qrSelKekvCr work alike, INT(kekv/10)=411 taking 4110 to 4119; qrSelKekvCrP differs from it
    // only in having 412 and 422 in place of 411 and 421.
    const std::pair<sql::Query *, QString> texts[] = {
        {&qrSelUtrv, QStringLiteral(R"(Select * from "Utrv.dbf" where Vtrv = 0)")},
        {&qrSelBNK, QStringLiteral(R"(SELECT Mfo, Naz, Ncks from "BNK.dbf")")},
        {&qrSelBudg, QStringLiteral(R"(SELECT * from "Budget.dbf")")},
        // The programme codes of one departmental code: its 7-digit codes
        // begin with the 3 digits of the department, so a prefix of the text
        // would also take departments 210 to 219 for department 21.
        {&qrSelKPK,
         QStringLiteral(
             R"(SELECT Kpk, Kfk, Namek, Namep,Prim from "Pklvid.dbf" where INT(Kpk/10000) = :paKpk order by Kpk)")},
        {&qrBudgets, QStringLiteral(R"(SELECT * from "Budget.dbf")")},
        {&qrKpkAll, QStringLiteral(R"(SELECT Kpk, Kfk, Namek, Namep,Prim from "Pklvid.dbf")")},
        {&qrKfk, QStringLiteral(R"(SELECT Kfk, Namek, Namep, Prim from "Klvid.dbf")")},
        {&qrKpkMb, QStringLiteral(R"(SELECT Kpk, Namek, Namep, Prim from "PklvidMb.dbf")")},
        {&qrTKpkMB, QStringLiteral(R"(SELECT KTPK, Namek, Namep, Prim from "TPKLVKMB.DBF")")},
        {&qrKvkMbAll, QStringLiteral(R"(SELECT Kvk, Namek, Namep from "Kvk_mb.dbf")")},
        {&qrSelKFB, QStringLiteral(R"(SELECT Kfb, Namek, Namep,Tip from "Klfin.dbf")")},
        {&qrKKDAll, QStringLiteral(R"(SELECT Kfk, sim1, Namek from "Kldoh.dbf" where Kfk>=10000000 order by kfk)")},
        // Four lines: the pick of a region's budgets writes the third.
        {&qrBudMF,
         QStringLiteral("SELECT obl, rvtrv, mf, Namek\n"
                        "from \"Klbud_mf.dbf\"\n"
                        "where obl like '%' and mf is not null\n"
                        "order by obl, rvtrv, mf")},
        {&qrSelKFK, QStringLiteral(R"(SELECT Kfk, Namek, Namep, Prim from "Klvid.dbf")")},
        {&qrSelKpkMb, QStringLiteral(R"(SELECT Kpk, Namek, Namep, Prim from "PklvidMb.dbf")")},
        {&qrSelKEKV, kKekvSelect},
        {&qrSelRSK, QStringLiteral(R"(SELECT Sk, Nsk, Tag from "Rsk.dbf")")},
        {&qrSelTPklvkmb, QStringLiteral(R"(SELECT Ktpk, Kfk, Namek, Namep, Prim from "TPklvkmb.dbf")")},
        {&qrSelKVK_MB, QStringLiteral(R"(SELECT Kvk, Namek, Namep from "Kvk_mb.dbf")")},
        {&qrSelACC, QStringLiteral(R"(SELECT Sk, Account, Naz, Kpk,Tag from "Accounts.dbf" where (Tag <>3))")},
        {&qrSelOtr,
         QStringLiteral(R"(SELECT Mfop, Scep, Kokpo, Polut, Name, Tag from "Otrim.dbf" where (Mfop =:paMfop) or )"
                        R"(((Mfop =:paMfop1) and (Scep like :paScep1) ) or ((Mfop =0) and (Scep like :paScep) ))")},
        {&qrSelVtrv, QStringLiteral(R"(Select * from "Utrv.dbf" where Utrv =:paUtrv)")},
        {&qrSelFpo,
         QStringLiteral(R"(Select ips, kvk, kobl, kraj, ksel, kpol, utrv, vtrv, srk, krk, npo, npop,kokpo )"
                        R"(from "Fpo.dbf" where Utrv =:paUtrv)")},
        {&qrSelAccD, QStringLiteral(R"(Select * from "AccDistr.dbf")")},
        {&qrSelAccKr,
         QStringLiteral(R"(SELECT Sk, Utrv, Vtrv, Mfop, Account, Naz, Kpk, Kpol, Kokpo, Tag from "AccDisKr.dbf" )"
                        R"(where (Account like :pa1NLSA or Account like :pa2NLSA or Account like :pa3NLSA or )"
                        R"(Account like :pa4NLSA or Account like :pa5NLSA ) and Kpk =:paKpk and Sk =:paSk)")},
        {&qrInACC,
         QStringLiteral(R"(INSERT into "Accounts.dbf" ( SK, ACCOUNT, NAZ , KPK,TAG ) )"
                        R"(VALUES ( :SK, :ACCOUNT, :NAZ, :KPK, :TAG ))")},
        {&qrInOTR,
         QStringLiteral(R"(INSERT into "Otrim.dbf" ( Mfop, Scep, Kokpo, Polut, Name, Tag ) )"
                        R"(VALUES ( :Mfop, :Scep, :Kokpo, :Polut, :Name, :Tag))")},
        {&qrUpOTR,
         QStringLiteral(R"(UPDATE "OTRIM.dbf" SET POLUT=:POLUT, NAME =:NAME WHERE MFOP =:MFOP and SCEP=:SCEP )"
                        R"(and KOKPO =:KOKPO)")},
        {&qrSelACC1, QStringLiteral(R"(SELECT Sk, Account, Naz, Kpk from "Accounts.dbf")")},
        {&qrSelKekvA,
         kekvSubset("where (kekv <> 2110) and (kekv <> 2270) and (kekv <> 2280) and (kekv <> 3120) and "
                    "(kekv <> 3130) and (kekv <> 3140) and (INT(kekv/1000) <> 4) and ( mod(kekv,100) <>0) or "
                    "(Kekv between 2800 and 2800) or (kekv between 9000 and 9000)")},
        {&qrSelKekvCr,
         kekvSubset("where INT(kekv/10)=400 or INT(kekv/10)=410 or INT(kekv/10)=411 or INT(kekv/10)=420 or "
                    "INT(kekv/10)=421")},
        {&qrSelKekvCrP,
         kekvSubset("where INT(kekv/10)=400 or INT(kekv/10)=410 or INT(kekv/10)=412 or INT(kekv/10)=420 or "
                    "INT(kekv/10)=422")},
        {&qrSelKekvSh,
         kekvSubset("where kekv=2110 or kekv=2120 or kekv=2220 or kekv=2230 or kekv=2270 or kekv=2281 or "
                    "kekv=2282 or kekv=2700 or kekv=5000")},
        {&qrSelKekvAPv,
         kekvSubset("where (kekv <> 2110) and (kekv <> 2270) and (kekv <> 3120) and (kekv <> 3130) and "
                    "(kekv <> 3140) and ( mod (kekv,100) <>0) or (Kekv between 2800 and 2800) or "
                    "(kekv between 9000 and 9000)")},
        {&qrSelKekvShPv,
         kekvSubset("where kekv=2110 or kekv=2120 or kekv=2220 or kekv=2230 or kekv=2270 or kekv=2700 or "
                    "kekv=5000")},
        {&qrSelKEKVpv, kekvSubset("where kekv=2281 or kekv=2282 or kekv=3210 or kekv=2610 or kekv=4112 or kekv=4113")},
    };
    // Only the text is set here. Names with a colon, such as :paKpk or :paUtrv, are parameters
    // that the user of the query has to fill before opening or running it.
    for (const auto &[query, text] : texts)
        query->setSql(text);

    // The last argument has to agree with the grid of the table. The tables given false have no
    // RecId field, so code that writes row numbers into RecId must not be used on them.
    setDesignFields(dxMemR_ZP, kZpFields, false);
    setDesignFields(dxMemR_ZF, kZfFields, false);
    setDesignFields(dxMemR_ZU, kZuFields, false);
    // From here the tables of the numbered grids get a RecId field, which starts unfilled: the
    // owner of each table writes the row numbers.
    setDesignFields(dxMemR_DR, kDrFields, true);
    // The order rows have the fields of Order.dbf, as wide and of the same
    // types, so that a new order keeps a TPKVKMB with its leading zero and a
    // note as long as the file takes; RecNo is the row's record number there.
    std::vector<dbf::FieldDef> orderFields = OrderFieldList().fields;
    // RecNo is added after the fields of the file, so the file's fields keep their order and RecNo
    // ends the row. orderFields is a separate list, and the addition does not reach the layout
    // other code gets from OrderFieldList.
    orderFields.push_back({"RecNo", 'N', 18, 0});
    // The finished row is RecId, then the fields of the order file, then RecNo. The first and last
    // exist only in memory, so code that writes a row to the file has to pass over both.
    setDesignFields(dxMemR_OR, orderFields, true);
    setDesignFields(dxMemRvdb_gg, kRvdbFields, true);
    setDesignFields(dxMemZvdb_gg, kZvdbFields, true);
    setDesignFields(dxMemZminv_gg, kZminvFields, true);
    setDesignFields(dxMemDvdrv_gg, kDvdrvFields, true);
    setDesignFields(dxMemDvdmv_gg, kDvdmvFields, true);
    setDesignFields(dxMemPvdb_gg, kPvdbFields, true);
    setDesignFields(dxMemZmPv_gg, kZmPvFields, true);
    // These last two tables take their lists as they stand, so index 0 is Op in dxMemNDov and Kr
    // in dxMemR_DF.
    setDesignFields(dxMemNDov, kNDovFields, false);
    setDesignFields(dxMemR_DF, kDfFields, false);

    // These names are what the SQL of qryTemp and qryTemp1 writes in place of a file name, so
    // changing one here breaks the statements that use it. tblKKD is given no alias.
    const std::pair<const char *, sql::DbfDataset *> aliases[] = {
        {"tbSrc", &tblTmpSource}, {"tbDst", &tblTmpDest}, {"tbNdi", &tblTmpNDI},
        {"tbKs", &tblZvDB},       {"tbFp", &tblFPO},      {"tbKEKV", &tblKEKV},
    };
    // The connection is handed the address of each dataset, not its contents, so a dataset can be
    // opened on another table later under the same alias. The datasets are declared before
    // datasetConnection and therefore outlive it.
    for (const auto &[alias, dataset] : aliases)
        datasetConnection.registerDataset(QLatin1String(alias), dataset);

    // The function holds the address of this Tdm and asks jobFolderOf again at each call, so the
    // job folder is not needed yet at this point. ADOConnection1 gets no such function, as the
    // work files belong to the program folder and not to NDI.
    const auto workFolderOf = [this](const QString &table) { return jobFolderOf(table); };
    ADOConnection2.setWorkFolders(workFolderOf);
    datasetConnection.setWorkFolders(workFolderOf);
}

#undef NDI_QUERY
#undef MEM

// Members are destroyed in the reverse of their declaration order: the queries go before the
// connections they point to, and datasetConnection before the datasets registered with it. Moving
// declarations in the class can break this.
Tdm::~Tdm() = default;

// Has to be called again whenever the current row of dxMemR_ZPBudg changes, since nothing here
// follows that change. It uses the shared query qrSelKPK and leaves it closed on every path that
// touches it.
void Tdm::ReloadBudgetKpk()
{
    // Without a current row there is no departmental code to ask for. The call ends without a
    // message, and dxMemR_ZPP keeps the rows of the budget chosen before.
    if (dxMemR_ZPBudg.currentRow() < 0)
        return; // no current budget
    // Every qz::Error from these steps ends in the same message about Pklvid.dbf, whatever its
    // real cause, so that text alone does not prove that the file is missing.
    try {
        const QVariant kvk = dxMemR_ZPBudg.fieldValue(u"KVK");
        // The query is shared and may still be open from an earlier use, so it is closed before
        // its parameter changes.
        qrSelKPK.close();
        // The type is stated because an empty QVariant carries none of its own, and the value set
        // next may be one.
        qrSelKPK.setParameterType(u"paKpk", sql::Query::ParameterType::Integer);
        // A null KVK is passed on as null instead of turning into 0. By the rules of SQL a
        // comparison with null is never true, so such a budget selects no programme codes.
        qrSelKPK.setParameter(u"paKpk", kvk.isNull() ? QVariant() : QVariant(kvk.toLongLong()));
        qrSelKPK.open();
        sql::fillMemTable(qrSelKPK, dxMemR_ZPP);
        // The rows are in the memory table by now, so the query need not stay open while the
        // windows read them.
        qrSelKPK.close();
    } catch (const qz::Error &) {
        // An error may come after the query was opened, so it is closed here as well; otherwise it
        // would stay open until the next reload.
        qrSelKPK.close();
        ui::messages().message(
            QStringLiteral("Файл Pklvid.dbf не знайдено!\rПеревірте його існування в папці ...\\NDI"));
    }
}

// The step list is checked before the job folder is asked for, so a wrong name fails at once and
// does not cause the folder to be made.
QString Tdm::workPath(const QString &name)
{
    if (!isJobFile(name))
        throw qz::Error(QStringLiteral("Файл %1 не є робочим файлом жодного кроку програми").arg(name));
    return qz::resolvePath(m_jobFolder.path(), name);
}

// Applies the same isJobFile test as workPath, so a file written through workPath and a table
// named in SQL lead to the same folder. An unlisted table is normal here and gives an empty text
// instead of an error, because the connections also ask about ordinary tables.
QString Tdm::jobFolderOf(const QString &table)
{
    return isJobFile(table) ? m_jobFolder.path() : QString();
}

// The order has to match the members of NameCaches, not the order in the header: tbKFK comes fifth
// here. All six are pointers to the same type, so a swapped pair would compile and make the
// look-ups read the wrong dictionary. The pointers hold only as long as this Tdm lives.
NameCaches Tdm::nameCaches() const
{
    return NameCaches{&tbBudgets, &tbKpkAll, &tbKpkMb, &tbTKpkMB, &tbKFK, &tbKvkMb};
}

// The rows go first, then the file maps. Calling it while other windows are open costs them at
// most a new mapping at their next statement.
void Tdm::releaseUnusedMemory()
{
    // This is a static call that names no table, so it is not limited to the tables of this Tdm.
    data::MemTable::releaseDroppedRows();
    // The list holds addresses so that the loop works on the connections themselves and not on
    // copies.
    for (sql::Connection *connection : {&ADOConnection1, &ADOConnection2, &datasetConnection})
        connection->unmapTables();
}

} // namespace common
