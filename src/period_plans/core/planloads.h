#pragma once

#include <QString>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace period_plans {

// What the register asks for when no code it may load or add under is
// chosen.
inline constexpr const char16_t *kKekvbNeeded =
    u"Потрібно задати код економічної класифікації видатків бюджету, за яким передбачені бюджетні асигнування!";

// Loads the KEKVB choices (dm.qrSelKEKVpv) into the KEKV cache dm.dxMemR_ZPK
// and puts it on the row of `code`. True when `code` is a number among them
// (the cache then shows its name); a failed load is told by
// common::ReloadCodeList and leaves the cache as it was.
bool findKekvbChoice(common::Tdm &dm, const QString &code);

// The name of `code` among the KEKVB choices (dm.qrSelKEKVpv), trimmed, its
// letters fixed; empty when it is none of them or the dictionary cannot be
// read (the box's check tells that). The KEKV cache is left as it is: while
// an editor is open it holds the economic codes of the row's fund, which the
// KEKVB codes need not be among.
QString kekvbName(common::Tdm &dm, const QString &code);

// The KEKVB box's check as it is left, on its trimmed text: "Відсутній
// КЕКВ!" when it is empty, "Введений КЕКВ відсутній в довіднику!" when it is
// not among the choices (findKekvbChoice), empty when it is.
QString kekvbRefusal(common::Tdm &dm, const QString &code);

// The check of a load's code: an empty one asks for one (kKekvbNeeded), one
// not among the choices is refused as the box refuses it. True when the
// rows of `code` may be loaded.
bool kekvbToLoad(common::Tdm &dm, const QString &code);

// The load of the register: the rows of the plan-of-use table of the
// working year whose KEKVB is `code` into dm.dxMemPvdb_gg (sql::loadMemTable),
// each with its running number RecId and its record number RecNo, the
// progress window saying "Завантажуються дані річного та помісячного плану
// використання бюджетних коштів ..." meanwhile and hidden after it whatever
// happens. A code kekvbToLoad refuses reads nothing (false). A table that
// cannot be read (missing, not a DBF, another structure) shows "Неможливо загрузити файл \rпомилкова структура" and its
// error is thrown on.
bool loadPlanRows(common::Tdm &dm, const QString &code, common::GaugeService &gauge);

} // namespace period_plans
