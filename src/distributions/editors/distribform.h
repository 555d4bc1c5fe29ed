#pragma once

// The pieces the row editors of a distribution build their forms from: the
// code fields and name panels, the source of financing, the buttons, and the
// look-ups of the names they show.

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QButtonGroup;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}
namespace ui {
class EllipsisEdit;
struct FieldRule;
} // namespace ui

namespace distributions {

class DistributionRegister;

// A field the window fills and the user only reads, out of the tab chain; a
// long text shows its beginning, the whole in the tool tip.
QLineEdit *shownOnly(QWidget *parent, const char *name);
// A framed panel that shows the name of a code.
QLabel *namePanel(QWidget *parent, const char *name);
// A code field with its "…" pick: at most `digits` digits and blanks, any
// text when `digits` is 0.
ui::EllipsisEdit *codeEdit(QWidget *parent, const char *name, int digits);
// A recipient's account: an old number or an IBAN, up to 29 Latin letters
// and digits.
ui::FieldRule accountRule();

// The text a pick is given: the field's text, "0" for none.
QString pickText(const QLineEdit *edit);
void trimField(QLineEdit *edit);

// The name of `code` in a cache, as the window shows names (FixUkrLetters);
// empty when the cache lacks the code.
QString nameIn(const data::MemTable &cache, const QString &field, const QVariant &code, const char16_t *nameField);

// The cache of the programme codes of the classifier: dm.dxMemR_ZppMb for
// "ПКВМБ", else dm.dxMemR_ZPP.
data::MemTable &programmeCodes(common::Tdm &dm);

// The regional office a row editor's cxUtrv names, as its field checks it:
// trimmed; the refusal of an empty code or one the offices lack, else its
// name in `name` and an empty text.
QString regionalOfficeRefusal(common::Tdm &dm, QLineEdit *code, QLineEdit *name);

// A pick of a code from the dictionaries: (data module, the field's text) →
// the chosen code.
using CodePick = std::function<QString(common::Tdm &, const QString &)>;

// The source of financing under "Джерело фінансування": the kind buttons
// "КПКК" (1), "КФБЗ" (2) and "ККД" (3), none chosen at first, and the code,
// whose "…" picks from the dictionary of the chosen kind. Choosing another
// kind clears the code.
class SourceOfFinancing {
public:
    // Its controls are children of `window` until a layout takes them.
    SourceOfFinancing(QDialog *window, common::Tdm &dm);
    SourceOfFinancing(const SourceOfFinancing &) = delete;
    SourceOfFinancing &operator=(const SourceOfFinancing &) = delete;

    void setShown(bool shown);
    bool isShown() const;
    // The code, trimmed; empty while the controls are hidden.
    QString shownCode() const;

    QHBoxLayout *row; // lbl1, the three buttons and cxKOD, for the form to place
    QLabel *lbl1;
    QRadioButton *rbKPK, *rbKKD, *rbKFB;
    ui::EllipsisEdit *cxKOD;
    int kind = 0; // 0 none, 1 "КПКК", 2 "КФБЗ", 3 "ККД"

private:
    void choose(int chosen);

    QButtonGroup *m_kinds;
};

// "&Зберегти" (acSave, F4), "Очистити" (acClear) and "Закрити", which
// rejects the window without running any field's check.
struct EditorButtons {
    QPushButton *bSave, *bClear, *bClose;
    QHBoxLayout *row; // the three at the right, for the form to place
};
EditorButtons buildEditorButtons(QDialog *window, const std::function<void()> &save,
                                 const std::function<void()> &clear);

// The Show… procedure of a row editor: shows it modally on the register with
// dm.EditMode = `mode` and frees it on return, also when an error escapes.
template <class Editor>
void showRowEditor(DistributionRegister &reg, int mode, QWidget *parent)
{
    auto window = std::make_unique<Editor>(reg, parent);
    window->prepare(mode);
    window->exec();
}

} // namespace distributions
