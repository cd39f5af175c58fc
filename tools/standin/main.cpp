#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <tools/standin/StandinServer.h>

namespace {

void quitOnSignal(int)
{
    QCoreApplication::quit();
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
        "Keys and secrets may also come from MOXARY_STANDIN_PUSH_KEY, MOXARY_STANDIN_PUSH_SECRET\n"
        "and MOXARY_STANDIN_TOKEN_KEY."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
        QStringLiteral("Port (0 picks a free one)."), QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption seed(
        QStringLiteral("seed"), QStringLiteral("Seed folder."), QStringLiteral("folder"));
    const QCommandLineOption database(QStringLiteral("database"),
        QStringLiteral("SQLite file to load the seed into."), QStringLiteral("file"));
    const QCommandLineOption activity(QStringLiteral("activity-timeout"),
        QStringLiteral("Activity time-out of the push channel, in seconds."),
        QStringLiteral("seconds"), QString::number(settings.activityTimeoutSeconds));
    parser.addOptions({ port, seed, database, activity });
    parser.process(application);

    settings.port = static_cast<quint16>(parser.value(port).toUInt());
    settings.seedDirectory = parser.value(seed);
    settings.databasePath = parser.value(database);
    settings.activityTimeoutSeconds = parser.value(activity).toInt();
    if (qEnvironmentVariableIsSet("MOXARY_STANDIN_PUSH_KEY"))
        settings.pushKey = qgetenv("MOXARY_STANDIN_PUSH_KEY");
    if (qEnvironmentVariableIsSet("MOXARY_STANDIN_PUSH_SECRET"))
        settings.pushSecret = qgetenv("MOXARY_STANDIN_PUSH_SECRET");
    if (qEnvironmentVariableIsSet("MOXARY_STANDIN_TOKEN_KEY"))
        settings.tokenSigningKey = qgetenv("MOXARY_STANDIN_TOKEN_KEY");

    Moxary::Standin::StandinServer server(settings);
    QString error;
    if (!server.start(&error)) {
        QTextStream(stderr) << "moxary-standin: " << error << Qt::endl;
        return 1;
    }
    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);
    // The first line is the port, for scripts and tests that start the program.
    QTextStream(stdout) << server.port() << Qt::endl;
    QTextStream(stderr) << "moxary-standin: API at " << server.apiBase() << ", push key "
                        << server.pushKey() << Qt::endl;
    const int status = QCoreApplication::exec();
    server.stop();
    return status;
}
