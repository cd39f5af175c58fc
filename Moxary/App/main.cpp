#include <Moxary/App/AppInfo.h>

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(Moxary::AppInfo::name());
    QCoreApplication::setApplicationVersion(Moxary::AppInfo::version());

    QTextStream(stdout) << Moxary::AppInfo::name() << ' ' << Moxary::AppInfo::version() << '\n';
    return 0;
}
