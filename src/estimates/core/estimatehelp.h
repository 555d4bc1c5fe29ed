#pragma once

class QWidget;

namespace estimates {

// The help windows of the estimates, each modal and freed when closed: the
// estimate register's, the refined estimate register's, and the estimates
// menu's.
void ShowR_KoshtHlp(QWidget *parent);
void ShowR_KoshtUzHlp(QWidget *parent);
void ShowKoshtHlp(QWidget *parent);

} // namespace estimates
