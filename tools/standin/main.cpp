#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <optional>
#include <tools/standin/StandinServer.h>

namespace {

void quitOnSignal(int)
{
    QCoreApplication::quit();
}

// A whole number in [minimum, maximum], or nothing.
std::optional<int> number(const QString& text, int minimum, int maximum)
{
    // toInt fails on empty or non-numeric text, so a missing value is rejected along with
    // out-of-range ones.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("moxary-standin"));

    Moxary::Standin::StandinSettings settings;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves a loopback stand-in of the Moxary service on 127.0.0.1 and prints its port.\n"
        "Keys and secrets may also come from MOXARY_STANDIN_PUSH_KEY, MOXARY_STANDIN_PUSH_SECRET,\n"
        "MOXARY_STANDIN_TOKEN_KEY and MOXARY_STANDIN_CONTROL_KEY; secrets not given are random."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
        QStringLiteral("Port, 1 to 65535 (without it a free one is picked)."),
        QStringLiteral("port"));
    const QCommandLineOption seed(
        QStringLiteral("seed"), QStringLiteral("Seed folder."), QStringLiteral("folder"));
    const QCommandLineOption database(QStringLiteral("database"),
        QStringLiteral("SQLite file to load the seed into."), QStringLiteral("file"));
    const QCommandLineOption activity(QStringLiteral("activity-timeout"),
        QStringLiteral("Activity time-out of the push channel, in seconds."),
        QStringLiteral("seconds"), QString::number(settings.activityTimeoutSeconds));
    const QCommandLineOption control(QStringLiteral("control-key"),
        QStringLiteral("Offers the control API (/control/...) to requests that carry this key "
                       "in \"Moxary-Control-Key\"; without a key there is no control API."),
        QStringLiteral("key"));
    parser.addOptions({ port, seed, database, activity, control });
    // process exits the program by itself for --help and unknown options.
    parser.process(application);

    auto refuse = [](const QString& message) {
        QTextStream(stderr) << "moxary-standin: " << message << Qt::endl;
        // Status 2 marks a usage error, kept apart from the 1 of a server that fails to start.
        return 2;
    };
    if (parser.isSet(port)) {
        const auto value = number(parser.value(port), 1, 65535);
        if (!value)
            return refuse(QStringLiteral("--port must be a number from 1 to 65535, not \"%1\".")
                              .arg(parser.value(port)));
        settings.port = static_cast<quint16>(*value);
    }
    // The option has a default value, so parser.value returns it when the option is absent and the
    // check also covers the default.
    const auto timeout = number(parser.value(activity), 1, 24 * 3600);
    if (!timeout)
        return refuse(
            QStringLiteral("--activity-timeout must be a number of seconds from 1 to 86400, not "
                           "\"%1\".")
                .arg(parser.value(activity)));
    settings.activityTimeoutSeconds = *timeout;
    settings.seedDirectory = parser.value(seed);
    settings.databasePath = parser.value(database);
    if (qEnvironmentVariableIsSet("MOXARY_STANDIN_PUSH_KEY"))
        settings.pushKey = qgetenv("MOXARY_STANDIN_PUSH_KEY");
    if (qEnvironmentVariableIsSet("MOXARY_STANDIN_PUSH_SECRET"))
        settings.pushSecret = qgetenv("MOXARY_STANDIN_PUSH_SECRET");
    if (qEnvironmentVariableIsSet("MOXARY_STANDIN_TOKEN_KEY"))
        settings.tokenSigningKey = qgetenv("MOXARY_STANDIN_TOKEN_KEY");
    // A key given on the command line wins over the environment variable.
    settings.controlKey = parser.isSet(control) ? parser.value(control).toUtf8()
                                                : qgetenv("MOXARY_STANDIN_CONTROL_KEY");
    // Setting the option or the variable to an empty string is refused rather than read as no key.
    if ((parser.isSet(control) || qEnvironmentVariableIsSet("MOXARY_STANDIN_CONTROL_KEY"))
        && settings.controlKey.isEmpty())
        return refuse(QStringLiteral("--control-key must not be empty."));
    // The demo run serves people, not tests: it has no way to issue tokens or read passwords.
    settings.controlApi = !settings.controlKey.isEmpty();

    Moxary::Standin::StandinServer server(settings);
    QString error;
    if (!server.start(&error)) {
        QTextStream(stderr) << "moxary-standin: " << error << Qt::endl;
        return 1;
    }
    // Handlers are installed only after a successful start; quitting the event loop lets exec
    // return so stop runs.
    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);
    // The first line is the port, for scripts and tests that start the program.
    QTextStream(stdout) << server.port() << Qt::endl;
    // Everything else goes to stderr, so stdout holds only the port.
    QTextStream(stderr) << "moxary-standin: API at " << server.apiBase() << ", push key "
                        << server.pushKey()
                        << (settings.controlApi ? ", control API on" : ", no control API")
                        << Qt::endl;
    const int status = QCoreApplication::exec();
    // The server is stopped explicitly once the loop ends, before it is destroyed.
    server.stop();
    return status;
}
