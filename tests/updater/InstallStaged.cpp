// The updater's last step alone, for tests that kill it: moves the unpacked files into the program folder
// under the mark of an update in progress, as the updater does once its archive is checked.
//   install_staged PROGRAM_FOLDER UNPACKED_FOLDER NAME...

#include "platform/UpdateInProgress.h"
#include "updater/UpdateInstall.h"

#include <QStringList>

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() < 3)
        return 2;
    const auto mark = zorv::platform::markUpdateInProgress(args[0]);
    try {
        zorv::updater::replaceProgramFiles(args[1], args.mid(2), args[0]);
    } catch (const zorv::platform::Error&) {
        return 1;
    }
    return 0;
}
