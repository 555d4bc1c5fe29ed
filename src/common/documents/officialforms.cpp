/*
 * Supplies the pieces that printed budget forms share: a heading band, row styling and filtering,
 * code texts, and SQL columns for names. The budget kind (ДБ, ТКВМБ or ПКВМБ in the tests here)
 * decides which programme code is shown and how it is cut. The row helpers read codes through
 * codeOf, so a null field counts as 0. A DictionaryCopy has to live as long as the statements that
 * use its file, because its destructor may remove or restore that file.
 */
#include "common/documents/officialforms.h"

#include "common/certificateprint.h"
#include "common/codenames.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/ndicopies.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/report/row.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace documents {

namespace {

const QString kOfficeDictionary = QStringLiteral("Utrv.Dbf");

} // namespace

void addOfficialHeading(report::Band &title, common::Tdm &dm, const OfficialHeading &heading)
{
    const double w = heading.width;
    const double row = 5;          // mm
    const double captionRow = 3.5; // mm
    const double points = 8;
    // Elements are stacked by name: each hangs below the element called `above`, `gap` mm lower.
    // Renaming or dropping one therefore means changing the elements that hang from it. Two
    // elements with the same `above` and gap share a row, as kokpo (0 to 30 mm) and kpolName (from
    // 30 mm) do.
    const auto add = [&title](report::Element element, const QString &above, double gap = 0) {
        element.below = above;
        element.gap = gap;
        title.add(std::move(element));
    };
    add(report::Element::computed(QStringLiteral("kokpo"), {0, 0, 30, row},
                                  [](const report::Row &r) { return trimmedValue(r.value(u"N_kokpo")); })
            .points(points)
            .bold()
            .centred(),
        heading.above, 3);
    add(report::Element::computed(QStringLiteral("kpolName"), {30, 0, w - 30, row},
                                  [](const report::Row &r) {
                                      return common::FixUkrLetters(trimmedValue(r.value(u"N_kpol")));
                                  })
            .points(points)
            .bold(),
        heading.above, 3);
    add(report::Element::label(QStringLiteral("kpolCaption"), {0, 0, w, captionRow}, heading.unitCaption)
            .points(6)
            .centred(),
        QStringLiteral("kpolName"));
    add(report::Element::label(QStringLiteral("nReg"), {0, 0, w, row}, dm.settings.NReg.trimmed())
            .points(points)
            .bold()
            .centred(),
        QStringLiteral("kpolCaption"), 1);
    add(report::Element::label(QStringLiteral("nRegCaption"), {0, 0, w, captionRow},
                               QStringLiteral("(найменування міста, району, області)"))
            .points(6)
            .centred(),
        QStringLiteral("nReg"));

    const QString vidB = dm.settings.BudgetVidB;
    const bool stateBudget = vidB == u"ДБ";
    add(report::Element::label(QStringLiteral("kindCaption"), {0, 0, 30, row}, QStringLiteral("Вид бюджету"))
            .points(points),
        QStringLiteral("nRegCaption"), 1);
    add(report::Element::label(QStringLiteral("kind"), {30, 0, 60, row}, common::budgetKindName(stateBudget))
            .points(points)
            .bold(),
        QStringLiteral("nRegCaption"), 1);
    // The state budget pads this code to three characters, the other budget kinds to two.
    const int kvkWidth = stateBudget ? 3 : 2;
    add(report::Element::computed(QStringLiteral("kvk"), {0, 0, 14, row},
                                  [kvkWidth](const report::Row &r) { return paddedCode(codeOf(r, u"KVKR"), kvkWidth); })
            .points(points)
            .bold()
            .centred(),
        QStringLiteral("kind"));
    // The row callbacks keep this pointer and run when the form prints, so dm must outlive the
    // report.
    common::Tdm *module = &dm;
    const common::MainUnitNameRule unitRule = heading.unitRule;
    add(report::Element::computed(QStringLiteral("mainUnit"), {16, 0, w - 16, row},
                                  [module, unitRule](const report::Row &r) {
                                      return common::mainSpendingUnitName(*module, codeOf(r, u"KVKR"), unitRule);
                                  })
            .points(points)
            .bold(),
        QStringLiteral("kind"));
    add(report::Element::label(QStringLiteral("kvkCaption"), {0, 0, w, captionRow}, heading.kvkCaption).points(6),
        QStringLiteral("mainUnit"));

    // Both programme rows print their captions; the code and the name only
    // on the row of the classifier.
    const auto programmeName = [module, programmes = heading.programmes](const report::Row &r) {
        return common::getKKKName(*module, codeOf(r, u"KPKR"), codeOf(r, u"KFKR"), programmes);
    };
    // A programme's code and name on a row under `above`, printed only when
    // `shown`.
    const auto addProgramme = [&](const QString &codeName, report::RowText code, const QString &nameName,
                                  const QString &above, bool shown) {
        report::Element codeElement =
            report::Element::computed(codeName, {0, 0, 16, row}, std::move(code)).points(points).bold().centred();
        // The row that does not apply is hidden but still added, because the caption after it
        // hangs from its name element. Exactly one of the two programme rows is visible, by
        // stateBudget.
        codeElement.visible = shown;
        add(codeElement, above, 1);
        report::Element name =
            report::Element::computed(nameName, {18, 0, w - 18, row}, programmeName).points(points).bold();
        name.visible = shown;
        add(name, above, 1);
    };
    addProgramme(
        QStringLiteral("programme"), [](const report::Row &r) { return paddedCode(codeOf(r, u"KPKR"), 7); },
        QStringLiteral("programmeName"), QStringLiteral("kvkCaption"), stateBudget);
    add(report::Element::label(QStringLiteral("programmeCaption"), {0, 0, w, captionRow}, heading.stateCaption)
            .points(6),
        QStringLiteral("programmeName"));
    addProgramme(
        QStringLiteral("localProgramme"),
        [vidB](const report::Row &r) { return programmeCodeText(vidB, codeOf(r, u"KPKR"), codeOf(r, u"KFKR")); },
        QStringLiteral("localName"), QStringLiteral("programmeCaption"), !stateBudget);
    add(report::Element::label(QStringLiteral("localCaption"), {0, 0, w - 4, captionRow},
                               QStringLiteral(
                                   "(код та назва програмної класифікації видатків та кредитування місцевих бюджетів "
                                   "(код та назва Типової програмної класифікації видатків та кредитування місцевих "
                                   "бюджетів)"))
            .points(6),
        QStringLiteral("localName"));
    // The caption opens two parentheses and closes one; this is the other. It stands in the 4 mm
    // that the caption's width of w - 4 leaves free, and hangs from the same element so that both
    // start level.
    add(report::Element::label(QStringLiteral("localClose"), {w - 4, 0, 4, captionRow}, QStringLiteral(")")).points(6),
        QStringLiteral("localName"));
    add(report::Element::label(QStringLiteral("unit"), {w - 20, 0, 20, row}, QStringLiteral("(грн)"))
            .points(points)
            .rightAligned(),
        QStringLiteral("localCaption"), 1);
}

// The returned callback owns the table, so the caller need not keep it. The first entry that lists
// the row's KEKVR wins, so a code listed twice takes the earlier style. The band it is attached to
// needs elements named dName and dCode.
report::BeforePrint officialRowStyler(std::vector<StyledCodes> table)
{
    return [table = std::move(table)](report::PrintContext &context) {
        const qint64 code = codeOf(context.row(), u"KEKVR");
        // A code found in no entry keeps this default style. The properties below are assigned for
        // every row, matched or not, so bold or italic set for one row cannot carry over to the
        // next.
        OfficialRowStyle style;
        for (const StyledCodes &styled : table) {
            if (std::find(styled.codes.begin(), styled.codes.end(), code) != styled.codes.end()) {
                style = styled.style;
                break;
            }
        }
        report::Element &name = context.element(u"dName");
        name.font.bold = style.bold;
        name.font.italic = style.italic;
        name.align = style.centred ? report::HAlign::Center : report::HAlign::Left;
        report::Element &codeCell = context.element(u"dCode");
        codeCell.font.bold = style.codeBold;
        codeCell.font.italic = style.codeItalic;
    };
}

namespace {

// The dictionary's file in NDI; empty when its name has several spellings.
QString ndiPathOf(const common::Tdm &dm, const QString &name)
{
    try {
        return qz::resolvePath(dm.folders.ndiDir, name);
    } catch (const qz::Error &) {
        return QString();
    }
}

} // namespace

// m_use is built from m_name, so m_name must stay declared before it in the class. The body reads
// any copy already in the program folder before the copy from NDI can overwrite it, and keeps
// those bytes only when the destructor will need them.
DictionaryCopy::DictionaryCopy(common::Tdm &dm, QString name, bool removeAfter)
    : m_dm(dm),
      m_name(std::move(name)),
      m_removeAfter(removeAfter),
      m_use(ndiPathOf(dm, m_name))
{
    try {
        QFile earlier(qz::resolvePath(dm.folders.programDir, m_name));
        if (m_removeAfter && earlier.open(QIODevice::ReadOnly))
            m_earlier = earlier.readAll();
    } catch (const qz::Error &) {
        // several spellings of the copy: none is kept
    }
    // the statements then join the copy the program folder holds
    common::CopyFromNdiIfPossible(dm.folders, m_name, common::NdiCopy::Always);
}

DictionaryCopy::~DictionaryCopy()
{
    // While another user of the same dictionary remains, the file is left in place for it; the
    // last one cleans up.
    if (!m_removeAfter || !m_use.isLastUser())
        return;
    try {
        QFile copy(qz::resolvePath(m_dm.folders.programDir, m_name));
        // No kept bytes means the copy is deleted. Otherwise the earlier content is written back,
        // truncating first so that a longer dictionary leaves no tail behind it. An error must not
        // leave a destructor, hence the catch.
        if (!m_earlier)
            copy.remove();
        else if (copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
            copy.write(*m_earlier);
    } catch (const qz::Error &) {
        // several spellings of the copy: none is removed
    }
}

OfficeDictionaryCopy::OfficeDictionaryCopy(common::Tdm &dm, bool removeAfter)
    : DictionaryCopy(dm, kOfficeDictionary, removeAfter)
{
}

// Builds a subquery column tied to the outer row. With alias r and fields UTRVR and VTRVR, it
// matches r.UTRVR = ud.utrv and r.VTRVR = ud.vtrv. The names are inserted unquoted, so they must
// be plain identifiers, and the alias must be one the outer statement defines.
QString officeNameColumn(const QString &alias, const QString &utrv, const QString &vtrv)
{
    return QStringLiteral("(select ud.Namek from \"utrv.dbf\" ud where %1.%2 = ud.utrv and %1.%3 = ud.vtrv) as N_utrv")
        .arg(alias, utrv, vtrv);
}

// Built the same way over fpo.dbf. The result must keep the name N_kpol, which addOfficialHeading
// reads for the unit's name.
QString unitNameColumn(const QString &alias, const QString &kpol, const QString &utrv)
{
    return QStringLiteral("(select fp.Npop from \"fpo.dbf\" fp where %1.%2 = fp.kpol and %1.%3 = fp.utrv) as N_kpol")
        .arg(alias, kpol, utrv);
}

// A null gives 0, and so does text that is not a number, so callers cannot tell a missing code
// from a real 0.
qint64 codeOf(const report::Row &row, QStringView field)
{
    const QVariant value = row.value(field);
    return value.isNull() ? 0 : value.toLongLong();
}

bool isMainUnitRow(const report::Row &row)
{
    return codeOf(row, u"UTRVR") == -2;
}

// The main unit's row, marked by -2 in UTRVR, prints no level.
QString consolidatedLevelText(const report::Row &row)
{
    return isMainUnitRow(row) ? QString() : numberText(row.value(u"SRKR"));
}

report::BeforePrint consolidatedRowFilter(const QString &budgetVidB)
{
    return [budgetVidB](report::PrintContext &context) {
        const report::Row &row = context.row();
        if (budgetVidB == u"ТКВМБ" && codeOf(row, u"KFKR") == 0)
            context.suppress();
        // Drops rows whose last five digits are zero: 1000000 % 100000 is 0 and is suppressed,
        // while 1004030 leaves 4030 and prints. A null code counts as 0 and is suppressed too.
        if (budgetVidB == u"ПКВМБ" && codeOf(row, u"KPKR") % 100000 == 0)
            context.suppress();
    };
}

// Joins both parts with a space: UTRVR 5 and VTRVR 12 give "5 12".
QString consolidatedOfficeCode(const report::Row &row)
{
    return QString::number(codeOf(row, u"UTRVR")) + u' ' + paddedCode(codeOf(row, u"VTRVR"), 2);
}

QString programmeCodeText(const QString &budgetVidB, qint64 kpk, qint64 kfk)
{
    if (budgetVidB == u"ТКВМБ")
        return paddedCode(kfk, 6);
    const QString code = paddedCode(kpk, 7);
    // Only a seven-character code with 0 in third place loses its first three characters: 1004030
    // becomes "4030", while 1014030 stays whole. The size test also keeps the index within the
    // text.
    if (budgetVidB == u"ПКВМБ" && code.size() == 7 && code[2] == u'0')
        return code.mid(3);
    return code;
}

QString programmeField(const QString &budgetVidB)
{
    return budgetVidB == u"ТКВМБ" ? QStringLiteral("KFK") : QStringLiteral("KPK");
}

// Formats a code by the field it came from, where programmeCodeText chooses between two codes by
// budget kind. A zero or null code gives a plain "0" without padding.
QString programmeCodeOf(const report::Row &row, QStringView field, const QString &budgetVidB)
{
    const qint64 code = codeOf(row, field);
    if (code == 0)
        return QStringLiteral("0");
    if (field.compare(u"KFK", Qt::CaseInsensitive) == 0)
        return paddedCode(code, 6);
    // For ТКВМБ, programmeCodeText would ignore `code` and format the 0 passed as kfk, so the
    // programme code is padded here directly.
    return budgetVidB == u"ТКВМБ" ? paddedCode(code, 7) : programmeCodeText(budgetVidB, code, 0);
}

} // namespace documents
