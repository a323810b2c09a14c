// Tallyglass: review the record pairs of a before-and-after file.
// Usage: tallyglass [file.bna]  (a file given is opened at once)
#include <QApplication>
#include <QFileInfo>
#include <QStringList>

#include "reviewapp/qt/desktop_services.h"
#include "reviewapp/qt/main_window.h"
#include "reviewapp/qt/qt_text.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallyglass"));
  marc::reviewapp::qt::DesktopServices services;

  marc::reviewapp::qt::MainWindow window;
  window.Start();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1 && !window.Core().Ended())
    window.Core().OpenFile(
        marc::reviewapp::qt::ToUtf8(QFileInfo(arguments.at(1)).absoluteFilePath()));
  if (window.Core().Ended()) return 0;
  if (!window.isVisible()) window.show();
  return QApplication::exec();
}
