#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace app {

// The information panel "Інформація": an editor shows it beside itself while a
// field with rules of its own has the focus, and hides it when the focus
// leaves.
//
//     panel.ShowInfo(this, QStringLiteral("BCODE"));
//     ...
//     panel.HideInfo();
class TfrmInfoPanel : public QWidget {
    Q_OBJECT
public:
    explicit TfrmInfoPanel(QWidget *parent = nullptr);

    // Remembers form's objectName, puts the rules of controlName into the
    // label when that form and control have some (the recipient code "BCODE"
    // of frmPayOrder and frmCommitFin; otherwise the label keeps its text),
    // then shows the panel, not modally, 15 pixels right of the form's right
    // edge at the form's top, or as near to there as it lies within the
    // available area of the screen.
    void ShowInfo(QWidget *form, const QString &controlName);
    void HideInfo();

    // The objectName of the form that last showed the panel.
    const QString &formName() const { return m_formName; }

    QLabel *lInformation;

private:
    QString m_formName;
    QPointer<QWidget> m_form;
};

} // namespace app
