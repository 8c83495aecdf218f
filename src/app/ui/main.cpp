#include <QApplication>
#include <QFileInfo>
#include <QSystemTrayIcon>

#include "accounts/ui/qsettings_store.h"
#include "app/data_folder.h"
#include "app/ui/artwork.h"
#include "app/ui/frm_main.h"
#include "app/ui/qt_prompts.h"
#include "app/ui/single_instance.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantle");
    QApplication::setApplicationDisplayName("Vantle");
    QApplication::setOrganizationName("Halvik");
    QApplication::setWindowIcon(vantle::artwork::AppIcon());
    // The program lives in the tray: closing a message box or dialog must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    vantle::SingleInstance instance(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    if (!instance.Acquire()) {
        return 0;  // the first copy has been asked to come forward
    }

    vantle::QtPrompts prompts;
    vantle::QSettingsStore settings;
    vantle::MainDeps deps{prompts, settings, vantle::DataFolder(vantle::ProgramFolder())};
    deps.programFolder = vantle::ProgramFolder();
    deps.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();

    vantle::TfrmMain frmMain(deps);
    prompts.SetParentWindow(&frmMain);
    QObject::connect(&frmMain, &vantle::TfrmMain::ExitRequested, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&instance, &vantle::SingleInstance::ActivationRequested, &frmMain,
                     [&frmMain] { frmMain.RestoreFromTray(); });

    if (frmMain.TrayAvailable()) {
        frmMain.MinimizeToTray();
    } else {
        frmMain.show();  // no tray host: never leave the user with an invisible program
    }
    return app.exec();
}
