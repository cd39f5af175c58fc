#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Dashboard/Projects/ProjectsViewController.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/tests/Dashboard/ProductStudioStandinTest.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Project.h>

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

// Every toast that comes up, with the window it came up in and where. Tests run without motion,
// so a toast's display time is over within the event-loop turn that showed it: asking for the
// window's toast afterwards finds none. The recorder sees it as it shows.
class ToastRecorder : public QObject
{
public:
    struct Shown
    {
        QString message;
        QPointer<QWidget> window;
        QRect area;
    };

    ToastRecorder() { qApp->installEventFilter(this); }
    ~ToastRecorder() override { qApp->removeEventFilter(this); }

    std::vector<Shown> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* toast = qobject_cast<Toast*>(watched))
                shown.push_back({ toast->message(), toast->parentWidget(), toast->geometry() });
        return false;
    }
};

class ProjectsListPinStandinTest : public ProductStudioStandinTest
{
};

} // namespace

TEST_F(ProjectsListPinStandinTest, PinningAndUnpinningEndInAToastOverTheList)
{
    loadWorkspace();
    RecordingDialogs dialogs;
    ProjectsViewController::Services services;
    services.barrels = &barrels;
    services.organizations = &organizations;
    services.preferences = &preferences;
    services.signedInUser = [] { return std::optional(Quendle::Identifier(ben.toStdString())); };
    services.client = client.get();
    services.track = [](const QString&, const QVariantMap&) { };
    ProjectsViewController list(services);
    // As in the main window, the list is one view among others in the window.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 80, 0, 0);
    layout->addWidget(list.view());
    window.resize(1000, 1500);
    window.show();
    list.setSource(source);
    list.setStatus(ProjectsViewController::Status::succeeded);
    list.sourceDidChange();
    drainEvents();
    ASSERT_TRUE(list.hasFocusArea());

    // The first card of "Mobile Apps" is pinned in the seed: pressed twice it is unpinned, then
    // pinned again, each after the service agreed and the list was rebuilt.
    const auto barrel = list.barrel(IndexPath { 1, 0 });
    ASSERT_TRUE(barrel);
    ToastRecorder toasts;
    for (const QString& expected : { QStringLiteral("Project unpinned"), QStringLiteral("Project pinned") }) {
        SCOPED_TRACE(expected.toStdString());
        const std::size_t before = toasts.shown.size();
        const auto card = list.indexPath(*barrel);
        ASSERT_TRUE(card);
        list.togglePin(nullptr, *barrel, nullptr);
        ASSERT_TRUE(waitUntil([&] { return toasts.shown.size() > before || !dialogs.shown.empty(); }));
        ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().alert.messageText.toStdString();
        const auto& shown = toasts.shown.back();
        EXPECT_EQ(shown.message, expected);
        EXPECT_EQ(shown.window, &window);
        EXPECT_EQ(shown.area, QRect(list.view()->mapTo(&window, QPoint(0, 0)), list.view()->size()));
    }
    EXPECT_EQ(server.requests("DELETE", server.apiUrl(QStringLiteral("organizations/%1/members/%2/focus")
                                                       .arg(QString::fromStdString(productStudio.rawValue), ben)).mid(QString(server.origin()).size())).size(),
        1);
}
