#pragma once

#include <QIcon>
#include <QList>

namespace common {

// The places of the image list of the form buttons that hold pictures.
enum class FormPicture {
    Add = 0,
    Change = 1,  // also a changed row
    Removed = 2, // a removed row
    Select = 3,  // also a marked row
    Load = 4,
    Print = 5,
    Check = 6,
    Import = 7,
    Export = 8,
    Split = 9,
    Excel = 10,
    Save = 11,
    Cancel = 12,
    Parameters = 13,
    Exit = 14,
    SelectAll = 15,
    UnselectAll = 16,
    Signers = 17,
    Apply = 18,
    Help = 19,
};

// The image list of the form buttons (`ilFormButtons`): the 20 places of
// FormPicture, drawn when a pixmap is asked for, so
// that the data module needs no window system of its own.
QList<QIcon> formButtonIcons();

// The picture of the image list `images` (dm.ilFormButtons); none when the
// list lacks it.
QIcon formPicture(const QList<QIcon> &images, FormPicture picture);

} // namespace common
