/*
 * Builds one QApplication per process, choosing the platform before the constructor reads the
 * variable.
 */
#include "offscreenapplication.h"

#include <QApplication>
#include <QByteArray>

void ensureOffscreenApplication()
{
    // QApplication keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
}
