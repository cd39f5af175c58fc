/*
 * Tests ViewController's lazy view loading, lifecycle hooks, child ownership, presentation and
 * outcome routing, plus WindowPresenter's containers and the Dialogs alert paths. Probe records
 * its hooks in call order. RecordingObserver installs itself as the global lifecycle observer and
 * removes itself when destroyed, so a test sees only the events of its own lifetime. Tests that
 * construct a RecordingPresenter or RecordingDialogs read back the presentations, dismissals and
 * alerts those capture. The WindowPresenter and WidgetDialogs tests use real windows, sheets,
 * popovers and message boxes instead.
 */
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/Sheet.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Moxary/Views/Kit/ViewControllerLifeCycleObserver.h>
#include <Moxary/Views/Kit/Window.h>
#include <Moxary/Views/Kit/WindowPresenter.h>
#include <Moxary/Views/Kit/WidgetDialogs.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Moxary/tests/Support/RecordingPresenter.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::RecordingDialogs;
using Moxary::Testing::RecordingPresenter;

namespace {

// Records the hooks in the order they ran.
class Probe : public ViewController
{
public:
    using ViewController::ViewController;
    QStringList calls;
    // Returned by isMeasured. Setting it false keeps the lifecycle observer from hearing about
    // this controller, while the hooks still run.
    bool measured = true;

protected:
    QWidget* loadView() override
    {
        calls << QStringLiteral("loadView");
        auto* view = new QWidget;
        // A fixed starting size, so the test can tell its own resizes apart as new layouts.
        view->resize(100, 50);
        return view;
    }
    void viewDidLoad() override { calls << QStringLiteral("viewDidLoad"); }
    void viewDidLayout() override { calls << QStringLiteral("viewDidLayout"); }
    bool isMeasured() const override { return measured; }
};

// A separate subclass, so that ancestor<OtherKind> has exactly one match to find.
class OtherKind : public ViewController
{
public:
    using ViewController::ViewController;
};

class RecordingObserver : public ViewControllerLifeCycleObserver
{
public:
    RecordingObserver() { ViewController::setLifeCycleObserver(this); }
    ~RecordingObserver() override { ViewController::setLifeCycleObserver(nullptr); }
    void viewControllerDidLoad(const QString& className, const void* controller) override
    {
        events << QStringLiteral("load ") + className;
        // Keeps the controller pointer passed on load, so a test can check which controller was
        // reported.
        keys << controller;
    }
    void viewControllerDidLayout(const QString& className, const void*) override
    {
        events << QStringLiteral("layout ") + className;
    }
    QStringList events;
    QList<const void*> keys;
};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Also processes events, so work queued by the deletions runs before the checks.
    QCoreApplication::processEvents();
}

} // namespace

TEST(ViewController, LoadsItsViewOnceWhenFirstAskedThenRunsTheHooksInOrder)
{
    RecordingObserver observer;
    Probe controller;
    EXPECT_FALSE(controller.isViewLoaded());
    EXPECT_TRUE(controller.calls.isEmpty());
    QSignalSpy loaded(&controller, &ViewController::viewLoaded);

    QWidget* view = controller.view();
    // A second call returns the same view without loading again.
    EXPECT_EQ(controller.view(), view);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(controller.calls, QStringList({ "loadView", "viewDidLoad" }));

    view->resize(200, 80);
    view->show();
    view->resize(220, 80);
    // Resizing before show, showing, and resizing again count as two layouts.
    EXPECT_EQ(controller.calls.count(QStringLiteral("viewDidLayout")), 2) << "every new size is a layout";
    // The observer hears one load and one layout, however many layouts follow.
    EXPECT_EQ(observer.events, QStringList({ "load Probe", "layout Probe" })) << "only the first layout ends the measurement";
    EXPECT_EQ(observer.keys.front(), &controller);
}

TEST(ViewController, ControllersThatOptOutAreNeverMeasured)
{
    RecordingObserver observer;
    Probe cell;
    cell.measured = false;
    cell.view()->show();
    // The hooks still run in order, and only the observer stays silent.
    EXPECT_EQ(cell.calls, QStringList({ "loadView", "viewDidLoad", "viewDidLayout" }));
    EXPECT_TRUE(observer.events.isEmpty());
}

TEST(ViewController, ItsObserversGoWithIt)
{
    NotificationCenter center;
    int received = 0;
    auto* controller = new ViewController;
    controller->setNotificationCenter(center);
    // The controller is passed as the observers' owner, and deleting it is expected to remove them
    // from the center.
    controller->notificationObservers().addObservers({ QStringLiteral("ProjectChanged") }, nullptr, controller,
        [&received](const Notification&) { ++received; });
    center.post(QStringLiteral("ProjectChanged"));
    // Events are processed after each post before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 1);
    delete controller;
    EXPECT_EQ(center.observerCount(), 0u);
    center.post(QStringLiteral("ProjectChanged"));
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 1);
}

TEST(ViewController, AReplyBoundToAControllerThatIsGoneIsDropped)
{
    bool delivered = false;
    auto* controller = new ViewController;
    // The controller is the queued call's context, so Qt drops the call once the controller is
    // deleted.
    QMetaObject::invokeMethod(controller, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    delete controller;
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

TEST(ViewController, ChildrenAreOwnedInOrderAndFindTheirAncestors)
{
    auto* root = new OtherKind;
    auto* middle = new ViewController;
    auto* leaf = new Probe;
    auto* sibling = new ViewController;
    root->addChild(middle);
    middle->addChild(leaf);
    // Index 0 puts the sibling before middle.
    root->insertChild(sibling, 0);
    EXPECT_EQ(root->childViewControllers(), QList<ViewController*>({ sibling, middle }));
    EXPECT_EQ(leaf->parentViewController(), middle);
    EXPECT_EQ(leaf->ancestor<OtherKind>(), root);
    // The search starts at the parent, so the root finds nothing.
    EXPECT_EQ(root->ancestor<OtherKind>(), nullptr) << "a controller is not its own ancestor";

    QPointer<Probe> watched(leaf);
    leaf->view();
    QPointer<QWidget> leafView(leaf->view());
    middle->removeFromParent();
    EXPECT_EQ(root->childViewControllers(), QList<ViewController*>({ sibling }));
    // middle was taken out first, so deleting root leaves middle and leaf alive.
    delete root;
    EXPECT_TRUE(watched) << "a removed child is its caller's";
    delete middle;
    // Deleting middle takes leaf with it, and leaf's view goes too.
    EXPECT_FALSE(watched);
    EXPECT_FALSE(leafView) << "a view goes with its controller";
}

TEST(ViewController, PresentsThroughItsPresenterAndDismissalDeletesThePresented)
{
    RecordingPresenter presenter;
    ViewController owner;
    auto* sheet = new ViewController;
    QPointer<ViewController> watched(sheet);
    QSignalSpy dismissed(sheet, &ViewController::dismissed);
    owner.presentAsSheet(sheet);
    ASSERT_EQ(presenter.presentations.size(), 1u);
    EXPECT_EQ(presenter.presentations[0].style, ViewControllerPresenting::Style::sheet);
    EXPECT_EQ(presenter.presentations[0].presenting, &owner);
    EXPECT_EQ(sheet->presentation(), ViewController::Presentation::sheet);
    EXPECT_EQ(sheet->presentingViewController(), &owner);
    EXPECT_EQ(owner.presentedViewControllers(), QList<ViewController*>({ sheet }));

    QWidget anchor;
    auto* popover = new ViewController;
    owner.presentAsPopover(popover, &anchor, Qt::RightEdge);
    EXPECT_EQ(presenter.presentations[1].anchor, &anchor);
    EXPECT_EQ(presenter.presentations[1].preferredEdge, Qt::RightEdge);

    sheet->dismiss();
    // The second dismiss adds no dismissal and no signal.
    sheet->dismiss();
    EXPECT_EQ(presenter.dismissals.size(), 1u) << "a presentation ends once";
    EXPECT_EQ(dismissed.count(), 1);
    // Dismissal defers the delete, so the sheet survives until deferred deletes run.
    EXPECT_TRUE(watched) << "deleted only once control is back in the event loop";
    flushDeletes();
    EXPECT_FALSE(watched);
    // Only the sheet left the presented list; the popover stays.
    EXPECT_EQ(owner.presentedViewControllers(), QList<ViewController*>({ popover }));
}

TEST(ViewController, AnOutcomeOutlivesItsSheetButNotItsWindow)
{
    RecordingPresenter presenter;
    RecordingDialogs dialogs;
    auto* windowController = new ViewController;
    windowController->view()->show();
    auto* sheet = new ViewController;
    auto* sheetChild = new ViewController;
    sheet->addChild(sheetChild);
    windowController->presentAsSheet(sheet);
    auto* popover = new ViewController;
    sheet->presentAsPopover(popover, sheet->view());

    EXPECT_EQ(windowController->outcomeOwner(), windowController);
    EXPECT_EQ(sheetChild->outcomeOwner(), windowController) << "a child in a sheet hands over to the window";
    // The outcome owner skips sheets and popovers up to the controller that owns the window.
    EXPECT_EQ(popover->outcomeOwner(), windowController) << "a popover over a sheet hands over past both";

    // A delete started from the sheet: its failure arrives after the sheet closed.
    const Error failure(QStringLiteral("MoxaryAPI"), 404, QStringLiteral("Deleting the screen failed."),
        QStringLiteral("Try again later."));
    const auto startRequest = [&failure](ViewController* from) {
        QPointer<ViewController> context(from->outcomeOwner());
        // Queued on the outcome owner, so the reply runs after the sheet has closed and is dropped
        // if the window controller is deleted first.
        QMetaObject::invokeMethod(from->outcomeOwner(), [context, failure] { context->presentError(failure); },
            Qt::QueuedConnection);
    };
    startRequest(sheetChild);
    sheet->dismiss();
    flushDeletes();
    // The sheet is gone by now, but the window controller shows the queued error.
    ASSERT_EQ(dialogs.shown.size(), 1u) << "the window shows what the closed sheet started";
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Deleting the screen failed."));
    EXPECT_EQ(dialogs.shown[0].alert.informativeText, QStringLiteral("Try again later."));
    EXPECT_EQ(dialogs.shown[0].window, windowController->view()->window());

    // With the window gone too, nobody is left to tell: the reply is dropped.
    auto* secondSheet = new ViewController;
    windowController->presentAsSheet(secondSheet);
    startRequest(secondSheet);
    // The window controller is deleted before events run, so the queued reply never runs.
    delete windowController;
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST(WindowPresenter, SheetIsWindowModalOnThePresentersWindowAndClosingItDismisses)
{
    WindowPresenter presenter;
    ViewController owner;
    owner.setPresenter(&presenter);
    owner.view()->resize(400, 300);
    owner.view()->show();
    auto* sheet = new ViewController;
    QSignalSpy dismissed(sheet, &ViewController::dismissed);
    owner.presentAsSheet(sheet);
    auto* container = qobject_cast<Sheet*>(presenter.container(sheet));
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->isVisible());
    // The sheet blocks only the owner's window, which is also its parent.
    EXPECT_EQ(container->windowModality(), Qt::WindowModal);
    EXPECT_EQ(container->parentWidget(), owner.view()->window());
    EXPECT_EQ(container->content(), sheet->view());

    container->close();
    // Closing the container by hand has the same effect as dismiss.
    EXPECT_EQ(dismissed.count(), 1) << "closing the sheet by hand ends the presentation";
    EXPECT_TRUE(owner.presentedViewControllers().isEmpty());
    flushDeletes();
}

TEST(WindowPresenter, PopoverPointsAtItsAnchorInTheBodysColour)
{
    WindowPresenter presenter;
    ViewController owner;
    owner.setPresenter(&presenter);
    owner.view()->resize(300, 200);
    auto* anchor = new QPushButton(QStringLiteral("Open"), owner.view());
    anchor->setGeometry(100, 20, 80, 24);
    owner.view()->show();

    class Content : public ViewController
    {
    protected:
        QWidget* loadView() override
        {
            auto* view = new QWidget;
            // A fixed 120 × 60 content, so the popover's size can be predicted.
            view->setFixedSize(120, 60);
            return view;
        }
    };
    auto* content = new Content;
    owner.presentAsPopover(content, anchor, Qt::BottomEdge);
    auto* popover = qobject_cast<Popover*>(presenter.container(content));
    ASSERT_NE(popover, nullptr);
    // The popover adds the arrow's height to the content, with no width change.
    EXPECT_EQ(popover->size(), QSize(120, 60 + int(Popover::arrowHeight)));
    const QPoint anchorBottom = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    EXPECT_EQ(popover->x() + popover->width() / 2, anchorBottom.x());
    // The arrow's tip sits at the anchor's bottom centre, in global coordinates.
    EXPECT_EQ(popover->y(), anchorBottom.y());

    const QImage image = popover->grab().toImage();
    const QColor body = image.pixelColor(60, 40);
    EXPECT_EQ(body, Colors::backgroundColor().resolve());
    // Sampled at 6 near the top, inside the arrow.
    EXPECT_EQ(image.pixelColor(60, 6), body) << "the arrow is the body's colour";
    // Sampled at 3, to the side of the arrow, where the corner stays transparent.
    EXPECT_EQ(image.pixelColor(10, 3).alpha(), 0) << "beside the arrow nothing is drawn";

    QTest::keyClick(popover, Qt::Key_Escape);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_TRUE(owner.presentedViewControllers().isEmpty()) << "Escape closes the popover and ends the presentation";
    flushDeletes();
}

TEST(WindowPresenter, WindowFollowsTheTitleAndGoesWithItsController)
{
    WindowPresenter presenter;
    ViewController owner;
    owner.setPresenter(&presenter);
    auto* presented = new ViewController;
    presented->setTitle(QStringLiteral("Members"));
    owner.presentAsWindow(presented);
    QPointer<QWidget> window = presenter.container(presented);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Members"));
    presented->setTitle(QStringLiteral("Members of Acme"));
    // The window title follows later title changes.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Members of Acme"));
    delete presented;
    flushDeletes();
    // Deleting the controller closes its window once deferred deletes run.
    EXPECT_FALSE(window);
}

TEST(Dialogs, RealAlertsOpenWithoutWaitingAndAnswerOnlyALivingContext)
{
    WidgetDialogs dialogs;
    QWidget window;
    window.show();
    auto* context = new QObject;
    std::vector<int> answers;
    Dialogs::Alert alert;
    alert.messageText = QStringLiteral("<b>Delete “Home”?</b>");
    alert.informativeText = QStringLiteral("<a href=\"file:///etc/passwd\">details</a>");
    alert.buttonTitles = { QStringLiteral("Delete"), QStringLiteral("Cancel") };
    dialogs.showAlert(&window, alert, context, [&answers](int index) { answers.push_back(index); });

    auto* box = window.findChild<QMessageBox*>();
    // The call returns with the box already open, so the answer must come through the callback.
    ASSERT_NE(box, nullptr) << "the alert is open and the call has returned";
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), alert.messageText);
    // The informative label is found by the object name QMessageBox gives it.
    auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText) << "no markup or live links from the service";
    EXPECT_FALSE(informative->openExternalLinks());
    const auto buttons = box->buttons();
    QAbstractButton* cancel = nullptr;
    for (auto* button : buttons)
        if (button->text() == QStringLiteral("Cancel"))
            cancel = button;
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The answer is the index in buttonTitles, so "Cancel" is 1.
    EXPECT_EQ(answers, std::vector<int>({ 1 }));

    dialogs.showAlert(&window, alert, context, [&answers](int index) { answers.push_back(index); });
    // The newest box is the last child found.
    QPointer<QMessageBox> second = window.findChildren<QMessageBox*>().last();
    delete context;
    ASSERT_TRUE(second);
    second->button(QMessageBox::NoButton);
    second->done(0);
    // The context was deleted before the box finished, so no answer arrives.
    EXPECT_EQ(answers.size(), 1u) << "no answer for a context that is gone";
    flushDeletes();
}

TEST(Dialogs, ErrorsBecomeAlertsWithTheirSuggestion)
{
    RecordingDialogs dialogs;
    // The RecordingDialogs above receives what goes through Dialogs::shared().
    Dialogs::shared().showError(nullptr, Error(QStringLiteral("Moxary"), 3, QStringLiteral("Renaming failed.")));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Renaming failed."));
    // This error has no suggestion, so the informative text stays empty and a lone "OK" button is
    // offered.
    EXPECT_TRUE(dialogs.shown[0].alert.informativeText.isEmpty());
    EXPECT_EQ(dialogs.shown[0].alert.buttonTitles, QStringList({ "OK" }));
}

