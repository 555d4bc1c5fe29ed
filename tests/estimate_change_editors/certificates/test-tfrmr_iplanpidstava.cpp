/*
 * Building the dialog fills its edit from dm.BasisText, or from a default picked by dm.EditMode,
 * and writes the outcome back to dm at once. After that the continue button stores edits, while
 * closing the window does not. The dialogs of a test share one dm, so what one leaves there is
 * what the next one offers.
 */
#include "estimate_change_editors/certificates/tfrmr_iplanpidstava.h"

#include "common/tdm.h"

#include "estimate_change_registers/changefixture.h"
#include "support/texts.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using estimate_change_editors::TfrmR_iPlanPidstava;
using testsupport::u8;

TEST(BasisDialog, OffersTheKeptTextOrTheDefaultOfTheModeAndStoresItAtOnce)
{
    struct Case {
        const char *name;
        const char *kept;
        int mode;
        // Expected both in the edit and in dm. Blanks alone count as empty, yet a real text keeps
        // its outer blanks.
        const char *offered;
    } cases[] = {
        {"empty, ministry", "", 1, "Згідно довідки Мінфіну"},
        {"blanks only, main unit", "   ", 11, "Згідно довідки головного розпорядника"},
        {"empty, another mode", "", 0, ""},
        {"typed text unchanged", " Лист № 7 ", 1, " Лист № 7 "},
        {"typed text in another mode", "Лист", 2, "Лист"},
    };
    changetests::ChangeFolder folder;
    common::Tdm &dm = folder.dm();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Text and mode are set before the dialog is built, because its constructor reads them.
        dm.BasisText = u8(c.kept);
        dm.EditMode = c.mode;
        TfrmR_iPlanPidstava dialog(dm);
        EXPECT_EQ(dialog.edtPidstava->text().toStdString(), c.offered);
        EXPECT_EQ(dm.BasisText.toStdString(), c.offered);
    }
}

TEST(BasisDialog, ContinueStoresTheTextAndTheCloseBoxKeepsWhatWasOffered)
{
    changetests::ChangeFolder folder;
    common::Tdm &dm = folder.dm();
    dm.EditMode = 1;
    {
        TfrmR_iPlanPidstava dialog(dm);
        dialog.show();
        dialog.edtPidstava->setText(u8("Лист № 7"));
        dialog.close();
        EXPECT_EQ(dm.BasisText.toStdString(), "Згідно довідки Мінфіну") << "edits are dropped by the close box";
    }
    {
        TfrmR_iPlanPidstava dialog(dm);
        dialog.show();
        dialog.edtPidstava->setText(u8("Лист № 7"));
        dialog.btnContinue->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dm.BasisText.toStdString(), "Лист № 7");
    }
    {
        TfrmR_iPlanPidstava dialog(dm);
        EXPECT_EQ(dialog.edtPidstava->text().toStdString(), "Лист № 7") << "the text typed before";
        // Confirming an empty edit stores the empty text itself; the default comes back only when
        // another dialog is built.
        dialog.edtPidstava->clear();
        dialog.btnContinue->click();
        EXPECT_TRUE(dm.BasisText.isEmpty());
    }
    TfrmR_iPlanPidstava next(dm);
    EXPECT_EQ(next.edtPidstava->text().toStdString(), "Згідно довідки Мінфіну") << "empty confirmed: the default";
}

} // namespace
