#pragma once

#include "common/programfolders.h"
#include "common/settings.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace app {

// The settings window "Налаштування програми": edits section DBConnection of
// the settings file, fills part of it from the dictionaries or from another
// program's settings file. Every control is named after its key.
//
// The settings given to it change nowhere before Save succeeds: savedSettings()
// then holds them as written. A budget (BUDG) loaded from another file is not
// written here; loadedBudget() hands it to the caller, which applies it.
class TfrmNastr : public QDialog {
    Q_OBJECT
public:
    TfrmNastr(const common::Settings &settings, const common::ProgramFolders &folders, QWidget *parent = nullptr);
    ~TfrmNastr() override;

    // Picks the other settings file; empty when the choice is cancelled. By
    // default a file dialog; tests put their own.
    std::function<QString()> chooseSettingsFile;
    // Archives the documents before another file is loaded; the archive folder,
    // empty when nothing was archived. By default ArchiveDocuments.
    std::function<QString()> archiveDocuments;

    // The settings as Save wrote them (the given ones until then).
    const common::Settings &savedSettings() const { return m_settings; }
    // The BUDG of the file loaded from, if one was.
    const std::optional<QString> &loadedBudget() const { return m_loadedBudget; }

public slots:
    void bImportClick();
    void bLoadClick();
    void bSaveClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void setupBehaviour();
    void fill(const common::Settings &settings);
    void setLevel(QComboBox *combo, const QString &level);
    void setYear(const QString &year);
    void highlightImported(bool highlight);

    common::Settings m_settings;
    common::ProgramFolders m_folders;
    QString m_iniPath;
    std::optional<QString> m_loadedBudget;

    QPlainTextEdit *NameRFull;
    QLineEdit *NameR;
    QLineEdit *EDRPOU;
    QLineEdit *MFOCA;
    QLineEdit *NameCA;
    QLineEdit *MFOA;
    QLineEdit *NameA;
    QLineEdit *NameK;
    QLineEdit *EdrpouK;
    QLineEdit *EdrpouCA;
    QLineEdit *NReg;
    QLineEdit *Ker;
    QLineEdit *PKer;
    QLineEdit *Buh;
    QLineEdit *Vik;
    QLineEdit *DVik;
    QLineEdit *PBuh;
    QComboBox *cxRiv;
    QComboBox *cxSrk;
    QLineEdit *cxObl;
    QLineEdit *Keru;
    QLineEdit *PKeru;
    QCheckBox *DownloadUpdate;
    QCheckBox *SetupUpdate;
    QRadioButton *rbVrospZved;
    QRadioButton *rbVrospInd;
    QRadioButton *rbSumHrn;
    QRadioButton *rbSumKop;
    QComboBox *OnYear;
    QPushButton *bImport;
    QPushButton *bLoad;
    QPushButton *bSave;
    QPushButton *bCancel;
};

// Creates the settings window over the settings, runs it modally and frees it.
// After a successful Save `settings` holds what was written, and the BUDG of
// another settings file loaded in the window, if any, is returned for the
// caller to apply; otherwise `settings` is as it was and nothing is returned.
std::optional<QString> ShowNastr(common::Settings &settings, const common::ProgramFolders &folders);

} // namespace app
