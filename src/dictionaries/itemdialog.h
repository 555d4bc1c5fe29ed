#pragma once

#include <QDialog>

#include <memory>

namespace dictionaries {

struct DictionarySpec;

// The add-or-change dialog of a dictionary, built from the description's
// edits over an ItemEditor: code edits take digits only and check their
// length when left, text edits stop at the table field's width, Enter moves
// to the next edit. "OK" saves and leaves the dialog open, so that it closes
// only by "Закрити" or Esc.
class ItemDialog : public QDialog {
    Q_OBJECT
public:
    // mode: ItemMode (itemeditor.h).
    ItemDialog(const DictionarySpec &spec, int mode, QWidget *parent = nullptr);
    ~ItemDialog() override;

private:
    void save();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace dictionaries
