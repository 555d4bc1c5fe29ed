#pragma once

#include <QDate>
#include <QString>

namespace common {
class Tdm;
}

namespace distributions {

// The states of the register: no distribution open, a new one, an archived
// one under edit, and the change of the header's parameters.
enum class RegisterState { Browse, New, Edit, Parameters };

// The items of the kind group "[ Тип розподілу ]", by index.
enum class DistributionKind { Allocations = 0, Crediting = 1, Transfers = 2 };

// The kind a distribution shows by the DK of its first row: 0 allocations,
// 30 transfers, any other crediting.
DistributionKind kindOfDk(int dk);

// The open register as the row editors and the grid see it: the data module
// with the rows of the distribution in dm.dxMemR_DR (and in "Vdd.dbf"), and
// the values of the header, which the window fills. No widgets.
//
//     DistributionRegister reg(dm);
//     reg.number = 12; reg.date = ...; reg.account = ...; reg.fund = u"1-Спеціальний фонд"_s;
//     ...the editor appends a row to dm.dxMemR_DR, fills and posts it...
//     insertDistributionRow(reg);              // rowinsert.h
class DistributionRegister {
public:
    explicit DistributionRegister(common::Tdm &dm);

    common::Tdm &dm() const { return *m_dm; }

    // The fund code of the header: the first character of `fund`; 0 when
    // none is chosen.
    int fundCode() const;
    // True while a distribution is open (new, edit or its parameters).
    bool isOpen() const { return state != RegisterState::Browse; }

    RegisterState state = RegisterState::Browse;
    // The state the parameters were entered from (New or Edit).
    RegisterState parametersFrom = RegisterState::New;
    qint64 number = 0; // "Номер розподілу"
    QDate date;        // "Дата розподілу"
    QString account;   // "З рахунка", trimmed
    QString fund;      // the fund code, "-" and the fund's name
    QString budget;    // "Код бюджету"
    DistributionKind kind = DistributionKind::Allocations;
    // The number the distribution had when its edit began; 0 for a new one.
    qint64 editedNumber = 0;

private:
    common::Tdm *m_dm;
};

} // namespace distributions
