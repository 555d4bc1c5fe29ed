#pragma once

#include <QFlags>
#include <QPointer>
#include <QString>

#include <exception>
#include <memory>

class QWidget;

namespace excel_reports {

class TLogMem;
class TWarnManagerNotif;

enum WarnMgrNtf_Rez {
    wmnrContinueAbort = 1, // the operation cannot go on after this message
    wmnrAbortExit = 2,     // the operation is never stopped because of this message
};
using WarnMgrNtf_Rez_E = QFlags<WarnMgrNtf_Rez>;
Q_DECLARE_OPERATORS_FOR_FLAGS(WarnMgrNtf_Rez_E)

// Stops the current operation without a message of its own; whoever runs
// the operation catches it.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override;
};

// Message kinds of IWarnManager::Add.
enum WarnKind { wkError = 0, wkWarning = 1, wkInformation = 2 };

// Collects the warnings and errors of a long operation and decides with the
// user whether it goes on. Held by std::shared_ptr.
class IWarnManager {
public:
    virtual ~IWarnManager() = default;
    // Records the message and, while asking, shows it at once; may throw
    // SilentAbort. Always false.
    virtual bool Add(int kind, WarnMgrNtf_Rez_E flags, const QString &context, const QString &text, int stage) = 0;
    virtual bool IsEmpty() const = 0;
    // In the quiet mode shows the collected list and clears it; in any case
    // returns to the initial mode.
    virtual void ShowFinalList() = 0;
    virtual TWarnManagerNotif &Notifier() = 0;
};

// The log: mode 1 asks with a three-button box for each message, mode 3 only
// collects, to show the whole list at the end.
class TWarnManagerNotif : public IWarnManager {
public:
    explicit TWarnManagerNotif(QWidget *ownerForm = nullptr);
    ~TWarnManagerNotif() override;

    bool Add(int kind, WarnMgrNtf_Rez_E flags, const QString &context, const QString &text, int stage) override;
    bool IsEmpty() const override;
    void ShowFinalList() override;
    TWarnManagerNotif &Notifier() override;

    // Sets the current and the initial mode.
    void SetMode(int mode);
    int mode() const;
    void setCaption(const QString &caption);
    QString caption() const;
    // The messages; nullptr before the first one.
    TLogMem *table() const;

private:
    QPointer<QWidget> m_ownerForm;
    int m_mode = 1;
    int m_initialMode = 1;
    QString m_caption;
    std::unique_ptr<TLogMem> m_table;
};

} // namespace excel_reports
