// Linked into every test executable: the settings Qt keeps for itself in
// the user's configuration folder (QtProject.conf: the file dialog's view,
// its columns, the folders it visited) are the test's own, in a folder made
// for the process and removed with it. Every program on the machine reads
// and writes the user's file, the other suites of a parallel run and the
// application among them: a file dialog another one left in list view
// opened a test's file dialog in list view too.

#include <QByteArray>
#include <QTemporaryDir>

namespace {

struct OwnSettings {
    QTemporaryDir folder;
    OwnSettings()
    {
        // Before the application object exists, so before anything reads
        // a setting; the programs the test starts inherit the folder.
        if (folder.isValid())
            qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
    }
};

const OwnSettings g_ownSettings;

} // namespace
