/*
 * Shows the gallery window and runs the Qt event loop, returning its exit code.
 */
#include <Moxary/Gallery/GalleryWindow.h>

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Moxary::Gallery::GalleryWindow window;
    window.show();
    return app.exec();
}
