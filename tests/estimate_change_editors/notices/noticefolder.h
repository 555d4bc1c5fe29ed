#pragma once

#include "estimate_change_editors/editorfolder.h"

#include <QString>

#include <gtest/gtest.h>

class QWidget;

namespace changeeditortests {

// The notice tables of kind 1 in 2026.
inline const QString kAnnualNotices = QStringLiteral("Dvdrv_26.dbf");
inline const QString kMonthlyNotices = QStringLiteral("Dvdmv_26.dbf");

// EditorFolder's state budget (BudgetKind "ДБ", KVK 350) with notices of
// kind 1 in 2026. Annual, in file order:
//   1. "7" of 01.02.2026, KPK 3501010, KEKV 2210, SUTVG 3;
//   2. "12/34" of 04.03.2026, KEKV 2210, SUTVG 100 (a number that begins as "12/3" does);
//   3. "12/3" of 05.03.2026, KEKV 2240, SUTVG 10, SUTVSG 2;
//   4. "12/3" of 05.03.2026 of KVK 351 (another department), SUTVG 1000.
// Monthly, of "12/3" of 05.03.2026: KVK 350 SK 11 SUTVR 6 (SUTV1 6), KVK
// 350 SK 12 SUTVR 40 (SUTV2 40), KVK 351 SK 11 SUTVR 500 (SUTV3 500).
class NoticeFolder : public EditorFolder {
public:
    NoticeFolder();
};

// Shows the window as the active one, where its shortcuts work.
void showActiveWindow(QWidget &window);
// Moves the focus from `from` to `to` and lets the leave check of `from` run.
void leaveField(QWidget *from, QWidget *to);

// A test over a NoticeFolder on 15.06.2026, the clock fixed while it runs.
class NoticeEditorTest : public ::testing::Test {
protected:
    NoticeEditorTest();
    ~NoticeEditorTest() override;

    NoticeFolder folder;
};

} // namespace changeeditortests
