/*
 * Sets up the settings, dictionaries and tables that a certificate is printed from, and collects
 * the documents sent to the preview. Tests describe table rows as maps from field name to text;
 * these are put into the order of the table's layout and written as a file of the change folder.
 * The preview hook is global and points at one fixture at a time, which matters to tests that hold
 * several.
 */
#include "estimate_change_editors/certificates/certificatefolder.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/reportpreview.h"
#include "support/laidouttexts.h"
#include "support/texts.h"

namespace certificatetests {

namespace {

using data::MemFieldKind;
using testsupport::u8;

// Walks the layout and not the map, so values land in field order whatever order they were named
// in. A name the layout does not have is dropped without notice, so a misspelt field shows up as a
// blank.
std::vector<fixtures::Row> rowsOf(const dbf::FieldList &layout, const std::vector<Fields> &rows)
{
    std::vector<fixtures::Row> result;
    for (const Fields &values : rows) {
        fixtures::Row row;
        for (const dbf::FieldDef &field : layout.fields) {
            const auto found = values.find(field.name);
            row.push_back(found == values.end() ? QString() : found->second);
        }
        result.push_back(row);
    }
    return result;
}

} // namespace

CertificateFolder::CertificateFolder()
{
    common::Tdm &dm = this->dm();
    common::Settings &s = dm.settings;
    s.BudgetVidB = u8("ДБ");
    s.SumK = u8("грн.");
    // The signers' texts and the names below carry blanks on both sides, so a print that failed to
    // trim them would differ from the expected text.
    s.PKer = u8(" Міністр ");
    s.Ker = u8(" І. Петренко ");
    s.PKeru = u8(" Директор ");
    s.Keru = u8(" О. Коваль ");
    s.PBuh = u8(" Головний бухгалтер ");
    s.Buh = u8(" М. Шевчук ");
    s.NameR = u8(" Управління ");
    const std::vector<data::MemField> programmes{{"Kpk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}};
    dm.dxMemR_ZPP.replaceContent(programmes,
                                 {{3500000, u8(" Міністерство освіти ")}, {3501010, u8(" Керівництво і управління ")}});
    dm.dxMemR_ZppMb.replaceContent(programmes, {{200160, u8(" Керівництво в галузі ")}});
    dm.dxMemR_ZPF.replaceContent({{"Kfk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}},
                                 {{150, u8(" Органи місцевого самоврядування ")}});
    const dbf::FieldList network = common::FpoFieldList();
    // Two rows share recipient 350021, and the one of KVK 35 comes first. A search by recipient
    // alone, or one that took 35 for the start of 350, would find the wrong school.
    builder().addTable(
        QStringLiteral("fpo.dbf"), network,
        rowsOf(network,
               {{{"KPOL", "350021"}, {"KVK", "35"}, {"NPOP", u8("Інша школа")}, {"KOKPO", "99999999"}},
                {{"KPOL", "350021"}, {"KVK", "350"}, {"NPOP", u8("Луцька школа ")}, {"KOKPO", "02125000"}}}),
        dbf::kLanguageByte1251);
    // The hook keeps a pointer to this object. A fixture built later takes the previews over, so
    // show a document before building the next one.
    ui::setReportPreviewShower([this](const report::LaidOutDocument &document) { previews.push_back(document); });
}

CertificateFolder::~CertificateFolder()
{
    // Must be cleared, or the hook would go on pointing at a destroyed object. This also stops
    // previews for another fixture that is still alive.
    ui::setReportPreviewShower({});
}

void CertificateFolder::addCertificate(const std::vector<Fields> &rows)
{
    const dbf::FieldList layout = fixtures::ChangeCertificateFieldList();
    builder().addTable(workTable(QStringLiteral("ZmnriTmp.dbf")), layout, rowsOf(layout, rows), dbf::kLanguageByte866);
}

void CertificateFolder::addSpecialFundCertificate(const std::vector<Fields> &rows)
{
    const dbf::FieldList layout = fixtures::SpecialFundCertificateFieldList();
    builder().addTable(workTable(QStringLiteral("ZmmsiTmp.dbf")), layout, rowsOf(layout, rows), dbf::kLanguageByte866);
}

Fields specialFundLine(const QString &kod, const QString &name, const Fields &amounts)
{
    // Starts from the common line and swaps its KEKVR pair for the KODR pair. The code and name
    // are set last, so they win over the same names in `amounts`.
    Fields row = certificateLine(QString(), name, amounts);
    row.erase(QStringLiteral("KEKVR"));
    row.erase(QStringLiteral("NKEKVR"));
    row[QStringLiteral("KODR")] = kod;
    row[QStringLiteral("NKODR")] = name;
    return row;
}

Fields certificateLine(const QString &kekv, const QString &name, const Fields &amounts)
{
    Fields row = {{"BUDGETR", "9900000000"},
                  {"SRKR", "2"},
                  {"NRR", "1"},
                  {"NOMR", "12"},
                  {"DATR", "20250305"},
                  {"KVKR", "350"},
                  {"KPOLR", "350021"},
                  {"UTRVR", "26"},
                  {"VTRVR", "1"},
                  {"KPKR", "3501010"},
                  {"KFKR", "0"},
                  {"KEKVR", kekv},
                  {"SKR", "10"},
                  {"NKEKVR", name}};
    // Inserting into a map keeps the entries already there, so `amounts` can add fields but cannot
    // replace one set above. To change KPKR, say, assign it in the returned row.
    row.insert(amounts.begin(), amounts.end());
    return row;
}

QStringList detailLines(const report::LaidOutDocument &document, const QStringList &elements)
{
    return testsupport::bandLines(document, QStringLiteral("detail"), elements);
}

} // namespace certificatetests
