// The lists of change notices a change register hands in: one notice chosen
// for printing, or several marked for writing out. The outcome also goes to
// dm.PickConfirmed, which the registers read after the list is gone.

#include "common/documents/recordstatus.h"
#include "common/formbuttonicons.h"
#include "common/schedulekinds.h"
#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/ui/gridcolumn.h"

#include <memory>

namespace dictionaries {

namespace {

DictionarySpec noticeList(const char *name, const QString &caption, const QString &hint, data::MemTable &notices)
{
    DictionarySpec spec;
    spec.name = QString::fromLatin1(name);
    spec.caption = caption;
    spec.hint = hint;
    spec.kind = DictionaryKind::PickList;
    spec.cache = &notices;
    spec.pick.field = QStringLiteral("NOM");
    return spec;
}

// Lists of notices that carry register numbers (NR); a list of plan-change
// certificates has none.
bool numberedByRegister(const data::MemTable &notices)
{
    return notices.isActive() && notices.fieldIndex(u"NR") >= 0;
}

// The list shows the notices by register number, when they have one; the
// caller's rows go back to their own order afterwards.
void sortedByRegister(DictionarySpec &spec)
{
    auto previous = std::make_shared<std::pair<QStringList, Qt::SortOrder>>();
    spec.hooks.opened = [previous](DictionaryWindow &window) {
        data::MemTable &notices = *window.spec().cache;
        if (!numberedByRegister(notices))
            return;
        *previous = {notices.sortFields(), notices.sortOrder()};
        notices.sortBy({QStringLiteral("NR")});
    };
    spec.hooks.closed = [previous](DictionaryWindow &window) {
        data::MemTable &notices = *window.spec().cache;
        if (!numberedByRegister(notices))
            return;
        if (previous->first.isEmpty())
            notices.restoreLoadOrder();
        else
            notices.sortBy(previous->first, previous->second);
    };
}

// A stored notice (Op 0 or none) gets marked, a marked one unmarked; other
// values stay. A marking that fails is dropped without a message.
void toggleMark(DictionaryWindow &window)
{
    data::MemTable &notices = *window.spec().cache;
    try {
        documents::toggleMark(notices, u"Op");
    } catch (const qz::Error &) {
        notices.cancel();
    }
}

QString pickNotice(common::Tdm &dm, const DictionarySpec &spec)
{
    dm.PickConfirmed = 0;
    const PickResult result = pickFromDictionary(dm, spec);
    dm.PickConfirmed = result.confirmed ? 1 : 0;
    return result.confirmed ? result.value.toString() : QString();
}

} // namespace

DictionarySpec NDovPick(data::MemTable &notices)
{
    DictionarySpec spec =
        noticeList("TfrmNDov", QStringLiteral("Перелік довідок"), QStringLiteral("Вибір довідки для друку"), notices);
    ui::GridColumn fund = fieldColumn("Sk", QStringLiteral("Фонд"), 150);
    fund.display = [](const QVariant &sk) { return common::fundOfRowCode(sk.toLongLong()); };
    // An annual certificate's assignments and credits share the funds: the
    // kind of schedule tells them apart, as the register's kind box names it.
    ui::GridColumn kind = fieldColumn("Sk", QStringLiteral("Вид розпису"), 150);
    kind.name = QStringLiteral("Kind");
    kind.display = [](const QVariant &sk) {
        const int code = common::kindOfRowCode(sk.toLongLong());
        return code == 0 ? QString() : common::kindItems().at(code - 1).trimmed();
    };
    spec.columns = {
        fieldColumn("Nr", QStringLiteral("№ реєстра"), 80),
        fieldColumn("Nom", QStringLiteral("№ довідки"), 100),
        fieldColumn("Dat", QStringLiteral("Дата довідки"), 90),
        fund,
        kind,
    };
    sortedByRegister(spec);
    return spec;
}

DictionarySpec NDovKpolPick(data::MemTable &notices)
{
    DictionarySpec spec = noticeList("TfrmNdovKpol", QStringLiteral("Перелік довідок по розпорядниках коштів"),
                                     QStringLiteral("Вибір довідки для друку"), notices);
    spec.columns = {
        fieldColumn("Nr", QStringLiteral("№ реєстра"), 80),
        fieldColumn("Nom", QStringLiteral("№ довідки"), 100),
        fieldColumn("Dat", QStringLiteral("Дата довідки"), 90),
        fieldColumn("Kpol", QStringLiteral("Код розп."), 70),
        fieldColumn("Npor", QStringLiteral("Найменування розпорядника"), 300),
    };
    return spec;
}

DictionarySpec NDovKpolFundPick(data::MemTable &notices)
{
    DictionarySpec spec = NDovKpolPick(notices);
    ui::GridColumn fund = fieldColumn("Sk", QStringLiteral("Фонд"), 90);
    fund.display = [](const QVariant &sk) { return common::fundOfRowCode(sk.toLongLong()); };
    // After the date, which two certificates of one number share.
    spec.columns.insert(spec.columns.begin() + 3, fund);
    return spec;
}

DictionarySpec NDovWPick(common::Tdm &dm, data::MemTable &notices)
{
    DictionarySpec spec = noticeList("TfrmNdovW", QStringLiteral("Перелік довідок"),
                                     QStringLiteral("Вибір довідок для запису на магнітний носій"), notices);
    spec.columns = {
        ui::imageColumn(QStringLiteral("Op"), dm.ilFormButtons,
                        [](const QVariant &op) {
                            return op.toInt() == documents::op::Marked ? int(common::FormPicture::Select) : -1;
                        }),
        fieldColumn("Nr", QStringLiteral("№ реєстра"), 80),
        fieldColumn("Nom", QStringLiteral("№ довідки"), 100),
        fieldColumn("Dat", QStringLiteral("Дата довідки"), 90),
    };
    sortedByRegister(spec);
    spec.hooks.doubleClicked = toggleMark;
    spec.tools = {
        {.name = "tbSelect",
         .text = QStringLiteral("Вибір"),
         .picture = common::FormPicture::Select,
         .run = toggleMark},
        {.name = "tbExit",
         .text = QStringLiteral("Вихід"),
         .picture = common::FormPicture::Exit,
         .run = [](DictionaryWindow &window) { window.reject(); }},
    };
    return spec;
}

QString PickNDov(common::Tdm &dm, data::MemTable &notices)
{
    return pickNotice(dm, NDovPick(notices));
}

QString PickNDovKpol(common::Tdm &dm, data::MemTable &notices)
{
    return pickNotice(dm, NDovKpolPick(notices));
}

QString PickNDovKpolFund(common::Tdm &dm, data::MemTable &notices)
{
    return pickNotice(dm, NDovKpolFundPick(notices));
}

void PickNDovW(common::Tdm &dm, data::MemTable &notices)
{
    pickNotice(dm, NDovWPick(dm, notices));
}

documents::CertificateMarker certificateMarker(common::Tdm &dm)
{
    return [&dm](data::MemTable &list) {
        PickNDovW(dm, list);
        return dm.PickConfirmed == 1;
    };
}

} // namespace dictionaries
