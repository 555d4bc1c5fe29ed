#pragma once

class QWidget;

namespace distributions {

// The register's guide ("Допомога", frmR_DistrHlp), modal.
void ShowR_DistrHlp(QWidget *parent = nullptr);

} // namespace distributions
