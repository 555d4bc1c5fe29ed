/*
 * Builds and runs the editor of an annual change line, from filling the boxes to passing the
 * amounts to the save. Typed parts flow one way: a changed part recomputes the special fund's
 * sums, and a changed fund amount refreshes that fund's total of the certificate. The same
 * amounts() feeds both the shown sums and the line to be saved, so the two are computed alike. The
 * certificate's totals come from queries on the change table, rerun when the certificate changes
 * or the form is cleared. The body must be built before the footer, and the boxes must exist
 * before one of them changes.
 */
#include "estimate_change_editors/editors/tfrmkoshtzmf.h"

#include "estimate_change_registers/core/changeregister.h"

#include "documentwindows/captiongrid.h"

#include "common/documents/printtexts.h"
#include "common/ndicopies.h"
#include "common/planrows.h"
#include "common/tdm.h"
#include "dictionaries/otherreceipts.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/messageservice.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include <memory>

namespace estimate_change_editors {

namespace {

// The caption of a line of SK `sk` in the register of `mode`.
QString lineCaption(qint64 sk, int mode)
{
    // An SK other than 10 and 20, which includes 21, gets the wording for the return of credits.
    const QString what = sk == 10 ? QStringLiteral("асигнувань")
        : sk == 20                ? QStringLiteral("надання кредитів")
                                  : QStringLiteral("повернення кредитів");
    const QString whose = mode == 11 || mode == 12 ? QStringLiteral("ГРК") : QStringLiteral("Мінфіну");
    return QStringLiteral("Зміни річного кошторису %1 за довідками %2").arg(what, whose);
}

// Names and codes are read in pairs by index, five to a row. The names must keep their "cx"
// prefix: amounts() cuts off two characters to get the field, so cxS100 gives S100. S204 is
// missing from the second row because it has a hidden box of its own.
const char *const kS10Names[] = {"cxS100", "cxS101", "cxS102", "cxS103", "cxS104"};
const char *const kS10Codes[] = {"602100", "25010100", "25010200", "25010300", "25010400"};
const char *const kS20Names[] = {"cxS200", "cxS201", "cxS202", "cxS203", "cxS205"};
const char *const kS20Codes[] = {"602100", "25020100", "25020200", "25020300", "25020500"};

} // namespace

// The other-receipts total as the editor shows it; the special fund follows it.
class TfrmKoshtZmf::ReceiptsTotal : public dictionaries::ReceiptsTotal {
public:
    // Holds a reference to the editor, so it must not outlive the window.
    explicit ReceiptsTotal(TfrmKoshtZmf &editor)
        : m_editor(editor)
    {
    }
    data::Money total() const override { return amountOf(m_editor.cxSUTVI); }
    // Writing the box is enough: its textChanged signal recomputes the special fund and, through
    // that, the certificate's total.
    void setTotal(const data::Money &total) override { m_editor.showAmount(m_editor.cxSUTVI, total); }

private:
    TfrmKoshtZmf &m_editor;
};

// The callback uses m_totals and the boxes, which are created after the base class, so it must not
// run until construction is over.
TfrmKoshtZmf::TfrmKoshtZmf(estimate_change_registers::ChangeRegister &reg, int mode, OtherReceipts otherReceipts,
                           QWidget *parent)
    : ChangeLineEditor(
        reg, mode, [this] { refreshTotals(); }, parent),
      m_otherReceipts(std::move(otherReceipts)),
      m_totals(reg.dm(), reg.changeTable(), documentwindows::certificateTotals())
{
    setObjectName(QStringLiteral("frmKoshtZmf"));
    setWindowTitle(QStringLiteral("Зміни кошторису"));
    // These are second names for the boxes m_certificate made, not boxes of their own.
    BaseNum = m_certificate.BaseNum;
    cxNdov = m_certificate.cxNdov;
    Dat = m_certificate.Dat;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildHeader());
    // buildFooter connects to cxSUTVG and cxSUTVSG, which are created here, so this call has to
    // come first.
    layout->addLayout(buildBody());
    layout->addLayout(buildFooter());
    layout->addLayout(buttonRow());
    StatusBar1 = hintBar();
    layout->addWidget(StatusBar1);
    tipCodesAndButtons();
    // The result is used without a test, so the action must already exist as a child under this
    // name.
    findChild<QAction *>(QStringLiteral("acSave"))
        ->setStatusTip(QStringLiteral("Збереження строчки кошторису в базі даних"));
    // The button needs all three: individual registers in the settings, a register of kind 1 and a
    // receipts window to open. sbSUTVIClick relies on the last one.
    sbSUTVI->setVisible(dm().settings.Vrosp == u"інд." && reg.kind() == 1 && bool(m_otherReceipts));
    finishBuilding();
}

TfrmKoshtZmf::~TfrmKoshtZmf() = default;

QLayout *TfrmKoshtZmf::buildHeader()
{
    auto *header = new QGridLayout;
    documentwindows::captionField(header, 0, 0, QStringLiteral("Код виду розпису"), cxSk)
        ->setObjectName(QStringLiteral("laSk"));
    documentwindows::captionField(header, 1, 0, QStringLiteral("Код бюджету"), cxBudget)
        ->setObjectName(QStringLiteral("laBudget"));
    header->addWidget(laBudgetName, 1, 2);
    header->addWidget(documentwindows::kvkStrip(this, cxkvk, laKvkName), 2, 0, 1, 3);
    // The column of the budget's name takes the spare width, so the code boxes do not stretch.
    header->setColumnStretch(2, 1);
    return header;
}

QLayout *TfrmKoshtZmf::buildBody()
{
    QGridLayout *body = certificateLines();
    const auto add = [&](int line, const QString &caption, QWidget *field, const char *captionName) {
        documentwindows::captionField(body, line, 0, caption, field)->setObjectName(QLatin1String(captionName));
    };
    // One of the programme and functional code is shown, in the same place.
    add(3, QStringLiteral("КПК"), cxKpk, "laKpk");
    add(3, QStringLiteral("КФК"), cxKfk, "laKfk");
    body->addWidget(laKpkName, 3, 2, 1, 5);
    add(4, QStringLiteral("Код ГУТРВ"), cxUtrv, "laUtrv");
    body->addWidget(cxNob, 4, 2, 1, 5);
    add(5, QStringLiteral("Код одерж. (КПОЛ)"), cxKpol, "laKpol");
    add(6, QStringLiteral("Рівень розпорядника"), cxSrk, "laSrk");
    add(7, QStringLiteral("КЕКВ"), cxKekv, "laKekv");
    body->addWidget(laKekvName, 7, 2, 1, 5);

    // The setting changes the caption of the unit here, not the amounts.
    const bool kopecks = dm().settings.SumK == u"коп.";
    cxSUTVG = amountBox("cxSUTVG", 12, AmountEntry::Typed);
    cxSUTVSG = amountBox("cxSUTVSG", 12, AmountEntry::Computed);
    add(8, QStringLiteral("(Загальний фонд) ЗФ"), cxSUTVG, "laSUTVG");
    auto *unit =
        ui::named(new QLabel(kopecks ? QStringLiteral("(грн з коп)") : QStringLiteral("(грн)"), this), "laGrn");
    body->addWidget(unit, 8, 2);
    body->addWidget(ui::named(new QLabel(QStringLiteral("(Спеціальний фонд) СФ"), this), "laSUTVSG"), 8, 3);
    body->addWidget(cxSUTVSG, 8, 4);

    const auto partRow = [&](int line, const QString &caption, std::array<QLineEdit *, 5> &parts,
                             const char *const names[], const char *const codes[], QLineEdit *&total,
                             const char *totalName) {
        body->addWidget(new QLabel(caption, this), line, 0, 1, 7);
        for (int i = 0; i < 5; ++i) {
            parts[std::size_t(i)] = amountBox(names[i], 12, AmountEntry::Typed);
            body->addWidget(new QLabel(QString::fromLatin1(codes[i]), this), line + 1, i + 1);
            body->addWidget(parts[std::size_t(i)], line + 2, i + 1);
            // showSums reads boxes created further down, such as cxS204 and cxSUTVI, so a part
            // must not change its text before this method has finished.
            connect(parts[std::size_t(i)], &QLineEdit::textChanged, this, [this] { showSums(); });
        }
        total = amountBox(totalName, 12, AmountEntry::Computed);
        body->addWidget(new QLabel(QStringLiteral("Всього"), this), line + 1, 6);
        body->addWidget(total, line + 2, 6);
    };
    partRow(9, QStringLiteral("Плата за послуги, що надаються бюджетними установами (СФ)"), cxS10x, kS10Names,
            kS10Codes, cxSUTVS, "cxSUTVS");
    partRow(12, QStringLiteral("Інші джерела власних надходжень (СФ)"), cxS20x, kS20Names, kS20Codes, cxSUTVD,
            "cxSUTVD");
    // Keeps the S204 of an edited line, which has no visible box. fill() loads it and amounts()
    // returns it, so it still counts in SUTVD and is not lost on saving.
    cxS204 = amountBox("cxS204", 12, AmountEntry::Computed);
    cxS204->hide();

    cxSUTVI = amountBox("cxSUTVI", 12, AmountEntry::Typed);
    connect(cxSUTVI, &QLineEdit::textChanged, this, [this] { showSums(); });
    add(15, QStringLiteral("Інші надходження"), cxSUTVI, "laSUTVI");
    sbSUTVI = ui::pushButton(this, "sbSUTVI", QStringLiteral("Інші надходження ( інші доходи, фінансування )"));
    // Enter in a dialog does not press the button, and clicking it leaves the focus in the current
    // box.
    sbSUTVI->setAutoDefault(false);
    sbSUTVI->setFocusPolicy(Qt::NoFocus);
    connect(sbSUTVI, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { sbSUTVIClick(); }); });
    body->addWidget(sbSUTVI, 15, 2, 1, 5);
    return body;
}

QLayout *TfrmKoshtZmf::buildFooter()
{
    auto *strip = new QGroupBox(QStringLiteral("Всього по довідці "), this);
    auto *grid = new QGridLayout(strip);
    cxSumZF = amountBox("cxSumZF", 12, AmountEntry::Computed);
    cxSumSF = amountBox("cxSumSF", 12, AmountEntry::Computed);
    documentwindows::captionField(grid, 0, 0, QStringLiteral("ЗФ"), cxSumZF);
    documentwindows::captionField(grid, 0, 2, QStringLiteral("СФ"), cxSumSF);
    connect(cxSUTVG, &QLineEdit::textChanged, this, [this] { showTotal(0); });
    // cxSUTVSG is written by showSums, so typing into S101 reaches this total in two steps: first
    // the sum, then its signal.
    connect(cxSUTVSG, &QLineEdit::textChanged, this, [this] { showTotal(1); });
    auto *footer = new QHBoxLayout;
    footer->addWidget(strip);
    return footer;
}

// Fills the boxes for a new line or from the register's current row. A new line gets just its
// codes and the last certificate, and the stored amounts stay empty.
void TfrmKoshtZmf::fill()
{
    if (addingLine()) {
        const int kind = m_register.kind();
        // Kind 1 gives SK 10, kind 2 gives 20 and any other kind gives 21.
        const int sk = kind == 1 ? 10 : kind == 2 ? 20 : 21;
        fillCodesForAdding(sk);
        setWindowTitle(lineCaption(sk, mode()));
        showLastCertificate();
        return;
    }
    const data::MemTable &row = m_register.workingTable();
    fillCodesForEditing();
    setWindowTitle(lineCaption(code(cxSk), mode()));
    m_certificate.show({.NR = row.fieldValue(u"NR").toLongLong(),
                        .NOM = documents::textOf(row.fieldValue(u"NOM")).trimmed(),
                        .DAT = row.fieldValue(u"DAT").toDate()});
    // The line's own KVK, not the budget's: its certificate as it was loaded.
    runTotals({.KVK = code(cxkvk), .SK = code(cxSk), .NOM = m_edited->key.value(u"NOM").toString()});
    const auto amount = [&row](const char16_t *field) { return documents::moneyOf(row.fieldValue(field)); };
    // The stored amounts must be set before the boxes are filled below, because each changed box
    // calls showTotal, which passes them on beside the amount now shown.
    m_storedG = amount(u"SUTVG");
    m_storedSG = amount(u"SUTVSG");
    const char16_t *const s10[] = {u"S100", u"S101", u"S102", u"S103", u"S104"};
    const char16_t *const s20[] = {u"S200", u"S201", u"S202", u"S203", u"S205"};
    for (std::size_t i = 0; i < 5; ++i) {
        showAmount(cxS10x[i], amount(s10[i]));
        showAmount(cxS20x[i], amount(s20[i]));
    }
    showAmount(cxS204, amount(u"S204"));
    showAmount(cxSUTVI, amount(u"SUTVI"));
    showAmount(cxSUTVG, amount(u"SUTVG"));
    // Needed even after the signals: a box whose text did not change sends none. The sums are thus
    // computed from the parts and not taken from the row.
    showSums();
}

// Finds the box of a sum by its object name without "cx", compared whole, so SUTVS does not match
// SUTVSG. The three boxes written here do not call showSums themselves, so there is no loop.
void TfrmKoshtZmf::showSums()
{
    for (const auto &[field, amount] : amounts()) {
        for (QLineEdit *total : {cxSUTVS, cxSUTVD, cxSUTVSG}) {
            if (total->objectName().mid(2) == field)
                showAmount(total, amount);
        }
    }
}

void TfrmKoshtZmf::refreshTotals()
{
    // The number is trimmed as CheckChangeLine trims it before saving, so the query looks for the
    // form that is stored.
    runTotals({.KVK = common::budgetKvk(dm()), .SK = code(cxSk), .NOM = cxNdov->text().trimmed()});
}

// The queries run first and the boxes follow, so both totals shown belong to the same key.
void TfrmKoshtZmf::runTotals(const documentwindows::EditorTotals::Key &key)
{
    for (int i = 0; i < m_totals.count(); ++i)
        m_totals.run(i, key);
    showTotal(0);
    showTotal(1);
}

// Index 0 is the general fund and 1 the special fund, which must match the order of
// certificateTotals(). Until its query has run, a total's box is left as it is.
void TfrmKoshtZmf::showTotal(int index)
{
    if (!m_totals.hasRun(index))
        return;
    const bool general = index == 0;
    (general ? cxSumZF : cxSumSF)
        ->setText(amountText(
            m_totals.shown(index, amountOf(general ? cxSUTVG : cxSUTVSG), general ? m_storedG : m_storedSG)));
}

std::vector<std::pair<QString, data::Money>> TfrmKoshtZmf::amounts() const
{
    std::vector<std::pair<QString, data::Money>> typed = {{QStringLiteral("SUTVG"), amountOf(cxSUTVG)},
                                                          {QStringLiteral("SUTVI"), amountOf(cxSUTVI)},
                                                          {QStringLiteral("S204"), amountOf(cxS204)}};
    for (std::size_t i = 0; i < 5; ++i) {
        typed.emplace_back(QString::fromLatin1(kS10Names[i] + 2), amountOf(cxS10x[i]));
        typed.emplace_back(QString::fromLatin1(kS20Names[i] + 2), amountOf(cxS20x[i]));
    }
    // The sums are derived again from the parts instead of being read from the computed boxes, so
    // their order in `typed` does not matter and a stale display cannot reach the save.
    return annualLineAmounts(std::move(typed));
}

const char16_t *TfrmKoshtZmf::duplicateWording() const
{
    return kChangeLineDuplicate;
}

void TfrmKoshtZmf::acSaveExecute()
{
    ChangeLineInput input{.certificate = m_certificate.shown(), .codes = shownInput()};
    if (nothingChanges(input.codes.amounts))
        ui::messages().message(QString::fromUtf16(kNothingChanges));
    // `input` is a snapshot of the boxes; the check may tidy it and the save writes from it.
    saveChangeLine(input, CheckChangeLine);
}

// Clears KEKV and the amounts but keeps the certificate and the other codes, ready for another
// line of the same certificate.
void TfrmKoshtZmf::acClearExecute()
{
    cxKekv->clear();
    laKekvName->clear();
    // The hidden cxS204 is zeroed too; otherwise its amount would stay in the sums with no box to
    // show it.
    for (QLineEdit *box : {cxSUTVG, cxSUTVI, cxS204})
        showAmount(box, data::Money());
    for (QLineEdit *box : cxS10x)
        showAmount(box, data::Money());
    for (QLineEdit *box : cxS20x)
        showAmount(box, data::Money());
    refreshTotals();
    programmeField()->setFocus();
}

// Opens the other receipts for the line as typed, which need not be saved yet. The programme,
// KEKV, GUTRV, KPOL and certificate number must be filled in, and m_otherReceipts must not be
// empty, since calling an empty function throws.
void TfrmKoshtZmf::sbSUTVIClick()
{
    const bool empty = programmeField()->text().trimmed().isEmpty() || cxKekv->text().trimmed().isEmpty()
        || cxUtrv->text().trimmed().isEmpty() || cxKpol->text().trimmed().isEmpty()
        || cxNdov->text().trimmed().isEmpty();
    if (empty) {
        ui::messages().error(QStringLiteral("Попередньо потрібно заповнити дані змін кошторису!"));
        return;
    }
    // The two dictionaries are refreshed before the window opens, if the local copy is missing or
    // older.
    for (const char *name : {"kldoh.Dbf", "klfin.Dbf"})
        common::CopyFromNdi(dm().folders, QString::fromLatin1(name), common::NdiCopy::WhenMissingOrOlder);
    // Lives on the stack until the call below returns, so the receipts window must not keep it any
    // longer.
    ReceiptsTotal total(*this);
    m_otherReceipts(mode(), {.certificate = m_certificate.shown(), .codes = shownInput()}, total);
}

void ShowKoshtZmf(estimate_change_registers::ChangeRegister &reg, int mode, const OtherReceipts &otherReceipts,
                  QWidget *parent)
{
    // The window is destroyed when this function ends, also when an exception leaves it, so
    // showFilled must not return while it is still open.
    const auto window = std::make_unique<TfrmKoshtZmf>(reg, mode, otherReceipts, parent);
    documentwindows::showFilled(*window);
}

} // namespace estimate_change_editors
