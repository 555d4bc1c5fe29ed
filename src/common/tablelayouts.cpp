/*
 * Describes the columns of the program's DBF tables as data: each public function returns a new
 * FieldList of name, type letter, width and decimals, with a code page number. The estimate and
 * change rows are joined by concat() from a short head and a shared tail, and so are the two
 * period plan rows, so an edit to a tail reaches two layouts at once. A numeric width counts the
 * decimal point too: 15 with 2 decimals leaves 12 places before it. Order and widths shape the
 * stored record, so existing tables have to be converted when they change.
 */
#include "common/tablelayouts.h"

#include "platform/dbf/fielddef.h"

#include <utility>

namespace common {

namespace {

// head is taken by value, so it can grow and be returned while tail stays as it was; the columns
// of head come first.
std::vector<dbf::FieldDef> concat(std::vector<dbf::FieldDef> head, const std::vector<dbf::FieldDef> &tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The codes and sums an estimate row and a change row share, from KVK on.
std::vector<dbf::FieldDef> estimateCodesAndSums()
{
    // The sums 17 wide have two places more than SUTV1 to SUTV12. Twelve sums of 999999999999.99
    // add up to 11999999999999.88, which is exactly 17 characters.
    return {
        {"KVK", 'N', 3, 0},     {"KPOL", 'N', 6, 0},    {"UTRV", 'N', 2, 0},    {"VTRV", 'N', 2, 0},
        {"KPK", 'N', 7, 0},     {"KFK", 'N', 6, 0},     {"KEKV", 'N', 8, 0},    {"SK", 'N', 2, 0},
        {"SUTVG", 'N', 17, 2},  {"SUTVSG", 'N', 17, 2}, {"SUTVS", 'N', 17, 2},  {"S100", 'N', 15, 2},
        {"S101", 'N', 15, 2},   {"S102", 'N', 15, 2},   {"S103", 'N', 15, 2},   {"S104", 'N', 15, 2},
        {"SUTVD", 'N', 17, 2},  {"S200", 'N', 15, 2},   {"S201", 'N', 15, 2},   {"S202", 'N', 15, 2},
        {"S203", 'N', 15, 2},   {"S204", 'N', 15, 2},   {"S205", 'N', 15, 2},   {"SUTVI", 'N', 17, 2},
        {"SUTVR", 'N', 17, 2},  {"SUTV1", 'N', 15, 2},  {"SUTV2", 'N', 15, 2},  {"SUTV3", 'N', 15, 2},
        {"SUTV4", 'N', 15, 2},  {"SUTV5", 'N', 15, 2},  {"SUTV6", 'N', 15, 2},  {"SUTV7", 'N', 15, 2},
        {"SUTV8", 'N', 15, 2},  {"SUTV9", 'N', 15, 2},  {"SUTV10", 'N', 15, 2}, {"SUTV11", 'N', 15, 2},
        {"SUTV12", 'N', 15, 2},
    };
}

// The codes and sums of a period plan's row, from KVK on.
std::vector<dbf::FieldDef> planCodesAndSums()
{
    // The same proportion two places narrower: twelve sums of 9999999999.99 make 119999999999.88,
    // the 15 characters of SUTVG. KEKV is 4 wide beside a KEKVB of 4, where the estimate rows have
    // a single KEKV of 8, so the two tails are not interchangeable.
    return {
        {"KVK", 'N', 3, 0},    {"KPOL", 'N', 6, 0},    {"UTRV", 'N', 2, 0},    {"VTRV", 'N', 2, 0},
        {"KPK", 'N', 7, 0},    {"KFK", 'N', 6, 0},     {"KEKVB", 'N', 4, 0},   {"KEKV", 'N', 4, 0},
        {"SK", 'N', 2, 0},     {"SUTVG", 'N', 15, 2},  {"SUTVSG", 'N', 15, 2}, {"SUTVR", 'N', 15, 2},
        {"SUTV1", 'N', 13, 2}, {"SUTV2", 'N', 13, 2},  {"SUTV3", 'N', 13, 2},  {"SUTV4", 'N', 13, 2},
        {"SUTV5", 'N', 13, 2}, {"SUTV6", 'N', 13, 2},  {"SUTV7", 'N', 13, 2},  {"SUTV8", 'N', 13, 2},
        {"SUTV9", 'N', 13, 2}, {"SUTV10", 'N', 13, 2}, {"SUTV11", 'N', 13, 2}, {"SUTV12", 'N', 13, 2},
    };
}

// A layout as the lists are written: the code page first, then the fields.
dbf::FieldList layout(int codePage, std::vector<dbf::FieldDef> fields)
{
    // The braces fill FieldList in its own order, fields and then code page, the reverse of the
    // parameters; the move hands the vector over without copying it.
    return {std::move(fields), codePage};
}

} // namespace

// The 16 fields take 242 bytes, and the deletion flag in front makes a record of 243. The text
// fields are in code page 1251, unlike the 866 of the next eight lists, so text has to be
// converted on its way between them.
dbf::FieldList FpoFieldList()
{
    return layout(201,
                  {
                      {"RM", 'C', 1, 0},
                      {"KVK", 'N', 3, 0},
                      {"KOBL", 'N', 2, 0},
                      {"KRAJ", 'N', 2, 0},
                      {"KSEL", 'N', 2, 0},
                      {"KPOL", 'N', 6, 0},
                      {"UTRV", 'N', 2, 0},
                      {"VTRV", 'N', 2, 0},
                      {"SRK", 'N', 1, 0},
                      {"KRK", 'N', 6, 0},
                      {"NPO", 'C', 38, 0},
                      {"KOKPO", 'C', 14, 0},
                      {"NPOP", 'C', 150, 0},
                      {"DOK", 'N', 8, 0},
                      {"KS", 'C', 4, 0},
                      {"IPS", 'N', 1, 0},
                  });
}

// A record is 461 bytes, deletion flag included. The D fields are 8 wide because a DBF date is
// stored as the digits YYYYMMDD.
dbf::FieldList UrzbFieldList()
{
    return layout(101,
                  {
                      {"OP", 'N', 1, 0},      {"NP", 'N', 9, 0},       {"DATER", 'D', 8, 0},    {"EDRPOUR", 'C', 14, 0},
                      {"RRAX", 'C', 30, 0},   {"KPK", 'N', 7, 0},      {"KPOL", 'N', 6, 0},     {"KVK", 'N', 3, 0},
                      {"KFK", 'N', 6, 0},     {"KEKV", 'N', 4, 0},     {"DATEDOC", 'D', 8, 0},  {"NDOC", 'C', 32, 0},
                      {"S", 'N', 15, 2},      {"EDRPOUK", 'C', 14, 0}, {"POLUT", 'C', 38, 0},   {"DATETERM", 'D', 8, 0},
                      {"SK", 'N', 1, 0},      {"NAMER", 'C', 38, 0},   {"SO", 'N', 15, 2},      {"NOTE", 'C', 150, 0},
                      {"BUDGET", 'C', 10, 0}, {"NREE", 'N', 5, 0},     {"DATEPOCH", 'D', 8, 0}, {"OZNTN", 'C', 30, 0},
                  });
}

// The first twelve fields, OP to NDOC, repeat UrzbFieldList in name, type and width. From DATEDOCF
// on the layouts part, so a whole record cannot be copied across as bytes.
dbf::FieldList FinzbFieldList()
{
    return layout(101,
                  {
                      {"OP", 'N', 1, 0},       {"NP", 'N', 9, 0},      {"DATER", 'D', 8, 0},   {"EDRPOUR", 'C', 14, 0},
                      {"RRAX", 'C', 30, 0},    {"KPK", 'N', 7, 0},     {"KPOL", 'N', 6, 0},    {"KVK", 'N', 3, 0},
                      {"KFK", 'N', 6, 0},      {"KEKV", 'N', 4, 0},    {"DATEDOC", 'D', 8, 0}, {"NDOC", 'C', 32, 0},
                      {"DATEDOCF", 'D', 8, 0}, {"NDOCF", 'C', 32, 0},  {"S", 'N', 15, 2},      {"EDRPOUK", 'C', 14, 0},
                      {"POLUT", 'C', 38, 0},   {"NAZB", 'C', 38, 0},   {"MFOK", 'N', 9, 0},    {"NLSK", 'C', 30, 0},
                      {"SK", 'N', 1, 0},       {"DATERZ", 'D', 8, 0},  {"NPRZ", 'N', 9, 0},    {"NAMER", 'C', 38, 0},
                      {"SO", 'N', 15, 2},      {"BUDGET", 'C', 10, 0}, {"NREE", 'N', 5, 0},    {"NOTE", 'D', 8, 0},
                      {"FLAGS", 'C', 10, 0},
                  });
}

// From NPRZ to S4 the fields lie in four groups of three: NPRZ, KEKV, S1, then NPRZ1, KEKV1, S2,
// and so on to NPRZ3, KEKV3, S4. The number of the S field is thus one higher than that of its
// neighbours, which matters to code that builds these names in a loop. RRAX holds 12 characters
// here against 30 in UrzbFieldList.
dbf::FieldList QzFieldList()
{
    return layout(
        101,
        {
            {"OP", 'N', 1, 0},       {"ND", 'C', 10, 0},     {"NPD", 'C', 10, 0},       {"DA", 'D', 8, 0},
            {"NREE", 'N', 4, 0},     {"DATERZ", 'D', 8, 0},  {"MFOP", 'N', 9, 0},       {"NLSA", 'C', 30, 0},
            {"KOKPOR", 'C', 35, 0},  {"RRAX", 'C', 12, 0},   {"KVK", 'N', 3, 0},        {"KPK", 'N', 7, 0},
            {"KPOL", 'N', 6, 0},     {"KFK", 'N', 6, 0},     {"S", 'N', 17, 2},         {"KV", 'N', 1, 0},
            {"KOBL", 'N', 2, 0},     {"KRAJ", 'N', 2, 0},    {"KSEL", 'N', 2, 0},       {"NPRZ", 'N', 9, 0},
            {"KEKV", 'N', 4, 0},     {"S1", 'N', 17, 2},     {"NPRZ1", 'N', 9, 0},      {"KEKV1", 'N', 4, 0},
            {"S2", 'N', 17, 2},      {"NPRZ2", 'N', 9, 0},   {"KEKV2", 'N', 4, 0},      {"S3", 'N', 17, 2},
            {"NPRZ3", 'N', 9, 0},    {"KEKV3", 'N', 4, 0},   {"S4", 'N', 17, 2},        {"PRM", 'C', 1, 0},
            {"NAZB", 'C', 38, 0},    {"MFO", 'N', 9, 0},     {"NLSK", 'C', 30, 0},      {"KOKPO", 'C', 35, 0},
            {"POLUT", 'C', 140, 0},  {"NAZ", 'C', 140, 0},   {"VZK", 'N', 2, 0},        {"SK", 'N', 1, 0},
            {"SKD", 'N', 2, 0},      {"PRM1", 'C', 15, 0},   {"PRM2", 'C', 1, 0},       {"KEKD", 'N', 8, 0},
            {"NAMER", 'C', 140, 0},  {"NDOC", 'C', 32, 0},   {"DATEDOC", 'D', 8, 0},    {"NDOCU", 'C', 32, 0},
            {"DATEDOCU", 'D', 8, 0}, {"NAZ1", 'C', 140, 0},  {"NAZ2", 'C', 140, 0},     {"ADMZNE", 'C', 35, 0},
            {"REFNB", 'C', 140, 0},  {"TP", 'C', 35, 0},     {"CTGY", 'C', 140, 0},     {"CTGYDTLS", 'C', 29, 0},
            {"CERTID", 'C', 35, 0},  {"TAXAMT", 'N', 17, 2}, {"ADDTLINF", 'C', 140, 0}, {"UID_A", 'C', 35, 0},
            {"UNAM_A", 'C', 140, 0}, {"UID_B", 'C', 35, 0},  {"UNAM_B", 'C', 140, 0},
        });
}

// NRGL is text here, so "00012" keeps its zeros, while DistributionRowFieldList has it as a
// number. NAZ takes 160 characters against 200 there, so a longer text does not fit in this table.
dbf::FieldList OrderFieldList()
{
    return layout(101,
                  {
                      {"KVKD", 'N', 3, 0},   {"KVK", 'N', 3, 0},     {"DAGL", 'D', 8, 0},   {"NRGL", 'C', 5, 0},
                      {"UTRV", 'N', 2, 0},   {"VTRV", 'N', 2, 0},    {"NOB", 'C', 38, 0},   {"DK", 'N', 4, 0},
                      {"NRA", 'C', 38, 0},   {"NLSA", 'C', 30, 0},   {"KOKPO", 'C', 14, 0}, {"KPOL", 'N', 6, 0},
                      {"POLUT", 'C', 38, 0}, {"NAZB", 'C', 38, 0},   {"MFO", 'N', 9, 0},    {"NLSK", 'C', 30, 0},
                      {"KEKV", 'N', 4, 0},   {"TPKVKMB", 'C', 4, 0}, {"KPK", 'N', 7, 0},    {"S0", 'N', 15, 2},
                      {"NAZ", 'C', 160, 0},  {"FN", 'C', 25, 0},     {"PON", 'C', 30, 0},   {"FB", 'C', 25, 0},
                      {"POB", 'C', 30, 0},   {"RIV", 'N', 2, 0},     {"SK", 'N', 2, 0},     {"BUDGET", 'C', 10, 0},
                      {"MFOP", 'N', 9, 0},   {"NAMER", 'C', 38, 0},  {"KOKPOR", 'N', 6, 0},
                  });
}

// Many names recur from OrderFieldList, but the order differs and so do several widths, such as DK
// with 2 digits against 4. Rows therefore have to be carried between the two by field name, not by
// position.
dbf::FieldList DistributionRowFieldList()
{
    // In the order in which the register inserts a row; the numbers as wide
    // as their codes, NLSA and NLSK wide enough for an IBAN.
    return layout(101,
                  {
                      {"KVK", 'N', 3, 0},   {"DAGL", 'D', 8, 0},   {"NRGL", 'N', 5, 0},    {"UTRV", 'N', 2, 0},
                      {"VTRV", 'N', 2, 0},  {"DK", 'N', 2, 0},     {"KOBL", 'N', 2, 0},    {"KRAJ", 'N', 2, 0},
                      {"KSEL", 'N', 2, 0},  {"KTER", 'N', 2, 0},   {"NOB", 'C', 38, 0},    {"NRA", 'C', 38, 0},
                      {"NLSA", 'C', 30, 0}, {"KOKPO", 'C', 14, 0}, {"KPOL", 'N', 6, 0},    {"POLUT", 'C', 38, 0},
                      {"NAZB", 'C', 38, 0}, {"MFO", 'N', 9, 0},    {"NLSK", 'C', 30, 0},   {"KEKV", 'N', 4, 0},
                      {"KEKVD", 'N', 4, 0}, {"KFK", 'N', 6, 0},    {"KPK", 'N', 7, 0},     {"KFKD", 'N', 6, 0},
                      {"S0", 'N', 15, 2},   {"S1", 'N', 15, 2},    {"S2", 'N', 15, 2},     {"NAZ", 'C', 200, 0},
                      {"FN", 'C', 25, 0},   {"PON", 'C', 30, 0},   {"FB", 'C', 25, 0},     {"POB", 'C', 30, 0},
                      {"RIV", 'N', 1, 0},   {"SK", 'N', 1, 0},     {"BUDGET", 'C', 10, 0}, {"KVKD", 'N', 1, 0},
                      {"KOD", 'N', 8, 0},
                  });
}

// The fields take 3 + 5 + 3 x 140 = 428 bytes, with the deletion flag 429 a record; five
// descriptors make a header of 32 + 5 x 32 + 1 = 193 bytes.
dbf::FieldList BnpFieldList()
{
    return layout(101,
                  {
                      {"NOMG", 'N', 3, 0},
                      {"NOM", 'N', 5, 0},
                      {"NAP", 'C', 140, 0},
                      {"NAP1", 'C', 140, 0},
                      {"NAP2", 'C', 140, 0},
                  });
}

// BUDGET and SRK stand before the 37 shared fields; a record is 11 + 483 + 1 = 495 bytes.
dbf::FieldList EstimateRowFieldList()
{
    return layout(101, concat({{"BUDGET", 'C', 10, 0}, {"SRK", 'N', 1, 0}}, estimateCodesAndSums()));
}

// The head puts NR, NOM and DAT, 26 bytes, between SRK and KVK. Every field from KVK on therefore
// lies 26 bytes further into the record than in an estimate row, and a record is 521 bytes.
dbf::FieldList ChangeRowFieldList()
{
    return layout(
        101,
        concat({{"BUDGET", 'C', 10, 0}, {"SRK", 'N', 1, 0}, {"NR", 'N', 3, 0}, {"NOM", 'C', 15, 0}, {"DAT", 'D', 8, 0}},
               estimateCodesAndSums()));
}

// 26 fields and 249 bytes a record. The head equals that of EstimateRowFieldList, but the code
// page number is 201 where that list has 101.
dbf::FieldList PlanOfUseFieldList()
{
    return layout(201, concat({{"BUDGET", 'C', 10, 0}, {"SRK", 'N', 1, 0}}, planCodesAndSums()));
}

// NOM and DAT add 23 bytes to the row of PlanOfUseFieldList, giving 272. There is no NR as in
// ChangeRowFieldList, so a statement that names NR cannot run on this table.
dbf::FieldList PlanChangeFieldList()
{
    return layout(201,
                  concat({{"BUDGET", 'C', 10, 0}, {"SRK", 'N', 1, 0}, {"NOM", 'C', 15, 0}, {"DAT", 'D', 8, 0}},
                         planCodesAndSums()));
}

} // namespace common
