#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace common {
class Tdm;
}

namespace dictionaries {

struct DictionarySpec;

// A local programme code has seven digits: the department (2), the
// responsible executor (1) and the typical programme (4). Each part is
// trimmed and filled up with "0" on the left: ("7", "1", "150") → "0710150".
QString composeProgrammeCode(const QString &department, const QString &executor, const QString &typical);

struct ProgrammeCodeParts {
    QString department;
    QString executor;
    QString typical;
};
// The parts of a stored code, which lost its leading zero (710150).
ProgrammeCodeParts splitProgrammeCode(const QString &code);

// The department of the current budget (dm.dxMemR_ZPBudg) a new programme
// takes, padded to 2; throws qz::Error when the budget's KVK is longer.
QString newProgrammeDepartment(const common::Tdm &dm);

// The add, change and clone dialog of the local programmes: the code is
// composed from the department, the executor digit and a typical programme
// picked from TPklvkmb.dbf, whose names the dialog takes when its code
// changes. Saves through the ItemEditor and stays open.
class ProgrammeDialog : public QDialog {
    Q_OBJECT
public:
    // mode: ItemMode; department: newProgrammeDepartment() for a new one.
    ProgrammeDialog(common::Tdm &dm, const DictionarySpec &spec, int mode, const QString &department,
                    QWidget *parent = nullptr);
    ~ProgrammeDialog() override;

private:
    QString leaveDepartment();
    QString leaveExecutor();
    QString leaveTypical();
    void pickTypical();
    void save();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace dictionaries
