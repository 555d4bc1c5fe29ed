// Programs making orders in one folder at once, each as its register does:
// New proposes a number and the row editor the register opens saves the
// order's first row under it. (The rows after follow the number the first
// took: the register window's test.) Children are forked, each with its own
// data module over the folder; they never run assertions and report through
// their exit code.

#include "orderfixture.h"

#include "support/childprocess.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"

#include "common/tdm.h"
#include "distributions/orders/orderrow.h"
#include "distributions/orders/tfrmorder.h"
#include "distributions/orders/tfrmr_order.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::Child;
using testsupport::exitedNormally;

namespace {

constexpr int kOrders = 200;
constexpr int kSaveRefused = 103;

const bool kExitCodesNamed = [] {
    testsupport::nameExitCode(kSaveRefused, "a row was not stored");
    return true;
}();

// The note naming the program and its order, read back from NAZ.
QString noteOf(int writer, int order)
{
    return u"w%1o%2"_s.arg(writer).arg(order);
}

void setField(QWidget &editor, const char *name, const QString &text)
{
    if (auto *edit = editor.findChild<QLineEdit *>(QLatin1String(name)))
        edit->setText(text);
    else
        editor.findChild<QLabel *>(QLatin1String(name))->setText(text);
}

// The orders of one program: New, then the editor the register opens saving
// the order's row.
int makeOrders(const QString &folder, int writer)
{
    const std::unique_ptr<common::Tdm> dm = ordertests::orderModule(folder);
    testsupport::RecordingMessages messages;
    distributions::TfrmR_Order window(*dm);
    window.openRegister();
    auto *number = window.findChild<QComboBox *>(u"cxNrgl"_s);
    for (int order = 0; order < kOrders; ++order) {
        window.findChild<QAction *>(u"acNew"_s)->trigger();
        const distributions::OrderHeader header{number->currentText(), QDate(2026, 3, 5), u"32410001000001"_s,
                                                u"2655000000"_s};
        distributions::TfrmOrder editor(*dm, header, [&] { return window.acSaveDExecute(); });
        editor.prepareNewRow();
        for (const auto &[field, text] :
             {std::pair{"cxKvk", u"350"_s}, std::pair{"cxKpol", u"12345"_s}, std::pair{"cxCode", u"14360570"_s},
              std::pair{"cxPolut", u"Unit"_s}, std::pair{"cxKekv", u"2610"_s}, std::pair{"cxKfk", u"3511010"_s},
              std::pair{"cxS", u"1.00"_s}, std::pair{"cxNaz", noteOf(writer, order)}})
            setField(editor, field, text);
        setField(editor, "cxNlsk", ordertests::ibanOf(u"0344100000000000001"_s));
        if (!editor.saveRow()) {
            fprintf(stderr, "writer %d, order %d: %s\n", writer, order, qPrintable(messages.shown.join(u'\n')));
            return kSaveRefused;
        }
    }
    return 0;
}

class OrderNumbersProcesses : public ::testing::TestWithParam<int> { };

TEST_P(OrderNumbersProcesses, EveryOrderKeepsANumberOfItsOwn)
{
    const int programs = GetParam();
    ordertests::OrderFolder folder;
    testsupport::Pipe gate;
    std::vector<std::unique_ptr<Child>> children;
    for (int writer = 1; writer <= programs; ++writer) {
        children.push_back(std::make_unique<Child>("writer", [&, writer] {
            return gate.receive() ? makeOrders(folder.path(), writer) : testsupport::kChildPipeFailed;
        }));
    }
    for (int writer = 1; writer <= programs; ++writer)
        ASSERT_TRUE(gate.send(0));
    for (const auto &child : children)
        EXPECT_TRUE(exitedNormally(child->wait()));

    std::map<QByteArray, std::set<QByteArray>> ordersUnder; // number: the notes of its rows
    std::map<QByteArray, int> rowsOf;                       // note: its rows, one
    for (const testsupport::RawRecord &r : testsupport::readBack(folder.file(u"Order.dbf"_s)).live) {
        ordersUnder[r.at(u"NRGL"_s).trimmed()].insert(r.at(u"NAZ"_s).trimmed());
        ++rowsOf[r.at(u"NAZ"_s).trimmed()];
    }
    int shared = 0;
    for (const auto &[number, orders] : ordersUnder)
        shared += orders.size() > 1 ? 1 : 0;
    EXPECT_EQ(shared, 0) << "numbers holding the rows of several orders";
    EXPECT_EQ(ordersUnder.size(), size_t(programs * kOrders));
    for (int writer = 1; writer <= programs; ++writer) {
        for (int order = 0; order < kOrders; ++order)
            EXPECT_EQ(rowsOf[noteOf(writer, order).toLatin1()], 1) << noteOf(writer, order).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(TwoAndThreePrograms, OrderNumbersProcesses, ::testing::Values(2, 3));

} // namespace
