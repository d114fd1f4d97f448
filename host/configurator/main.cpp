/*
 * Runs the configurator: bad arguments end it with 2 and the help text on stderr, a help request
 * with 0 and the text on stdout, otherwise the window runs until the event loop ends. The
 * QApplication must come first, since the options ask it for the program's directory.
 */
#include "configuratoroptions.h"
#include "configuratorwindow.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

// SIGTERM closes the window as File > Quit does (the plug-ins are unloaded and exit); the
// handler only wakes the event loop through a socket pair.
namespace {
// The signal handler writes to end 0 and the notifier watches end 1. They are global because a
// signal handler gets no pointer to data of its own.
int terminateSockets[2] = {-1, -1};

void onTerminate(int)
{
    // write() may be called in a signal handler; Qt functions may not.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminateSockets[0], &byte, 1);
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zav_configurator"));

    ConfiguratorOptions options;
    if (!options.parse(QApplication::arguments())) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(options.errorText()), qPrintable(options.helpText()));
        return 2;
    }
    if (options.isHelpRequested()) {
        std::fputs(qPrintable(options.helpText()), stdout);
        return 0;
    }

    ConfiguratorWindow window;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminateSockets) == 0) {
        auto *notifier = new QSocketNotifier(terminateSockets[1], QSocketNotifier::Read, &window);
        QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window]() {
            char byte;
            // The byte must be taken out, or the socket stays readable and the notifier fires
            // again.
            [[maybe_unused]] const ssize_t read = ::read(terminateSockets[1], &byte, 1);
            window.close();
        });
        // Installed only once the sockets and the notifier exist; without them SIGTERM keeps its
        // default effect.
        struct sigaction action = {};
        action.sa_handler = onTerminate;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
    }
    window.start(options);
    window.show();
    return app.exec();
}
